// The SDK core pieces the log model reads.
#pragma once

#include "norvo/analytics/detail/CoreSeam.h"
