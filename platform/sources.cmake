set(platformSources
  platform/console.cpp
  platform/clock.cpp
  platform/memory.cpp
  platform/process.cpp
  platform/threads.cpp
)
