# The engine's book probe (compiled into every engine build).
set(bookSources
  book/bookProbe.cpp
)
