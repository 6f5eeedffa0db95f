# Warning flags every Vexa target turns on for its own sources.
set(VEXA_WARNINGS -Wall -Wextra -Wpedantic)
