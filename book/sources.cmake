# The engine's book probe and the book-file reader (compiled into every engine build).
set(bookSources
  book/bookFile.cpp
  book/bookProbe.cpp
  book/bookList.cpp
)
