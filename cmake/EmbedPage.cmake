# cmake -DIN=page.html -DOUT=file.cpp -DNAME=function -P EmbedPage.cmake
# Writes a C++ source whose function NAME() returns the page's bytes, so that
# the game shows the very words the site's page says.
file(READ "${IN}" text)
string(FIND "${text}" ")page\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the raw string's closing mark")
endif()
file(WRITE "${OUT}.new" "// Made from ${IN} by cmake/EmbedPage.cmake.\n#include <string_view>\n\nstd::string_view ${NAME}() {\n    return R\"page(${text})page\";\n}\n")
file(RENAME "${OUT}.new" "${OUT}")
