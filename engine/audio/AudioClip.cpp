// AudioClip is a plain holder; loading and caching live in AudioSystem.
#include "engine/audio/AudioClip.h"
