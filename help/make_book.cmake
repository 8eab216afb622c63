# Makes the zipped help book: cmake -DPAGES=a.html|b.html -DSTAGING=dir
# -DBOOK=out.zip -P make_book.cmake
#
# The help project "lumivault.hhp" names the contents file "contents.hhc" and
# the index "index.hhk". Contents: "index.html" first, the other pages below
# it in the order of their titles. Index: every page under its title, and
# under each keyword of its <meta name="keywords" content="a, b"> line.
string(REPLACE "|" ";" PAGES "${PAGES}")
file(REMOVE_RECURSE ${STAGING})
file(MAKE_DIRECTORY ${STAGING})

set(entries "")
set(index_entries "")
set(names "")
foreach(page ${PAGES})
  get_filename_component(name ${page} NAME)
  file(READ ${page} text)
  string(REGEX MATCH "<title>([^<]*)</title>" _ "${text}")
  set(title "${CMAKE_MATCH_1}")
  if(title STREQUAL "")
    message(FATAL_ERROR "${page} has no <title>")
  endif()
  configure_file(${page} ${STAGING}/${name} COPYONLY)
  list(APPEND names ${name})
  set(item "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"${title}\"><param name=\"Local\" value=\"${name}\"></OBJECT>\n")
  if(name STREQUAL "index.html")
    set(top "${item}")
  else()
    list(APPEND entries "${title}\t${item}")
  endif()
  list(APPEND index_entries "${title}\t${item}")
  string(REGEX MATCH "<meta name=\"keywords\" content=\"([^\"]*)\"" _ "${text}")
  if(CMAKE_MATCH_1)
    string(REPLACE "," ";" keywords "${CMAKE_MATCH_1}")
    foreach(keyword ${keywords})
      string(STRIP "${keyword}" keyword)
      list(APPEND index_entries "${keyword}\t<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"${keyword}\"><param name=\"Local\" value=\"${name}\"></OBJECT>\n")
    endforeach()
  endif()
endforeach()
if(NOT DEFINED top)
  message(FATAL_ERROR "the help book has no index.html")
endif()

function(write_sitemap file list_var head)
  set(items ${${list_var}})
  list(SORT items CASE INSENSITIVE)
  set(body "")
  foreach(entry ${items})
    string(REGEX REPLACE "^[^\t]*\t" "" entry "${entry}")
    string(APPEND body "${entry}")
  endforeach()
  file(WRITE ${file} "<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></HEAD><BODY>\n<UL>\n${head}${body}</UL>\n</BODY></HTML>\n")
endfunction()

write_sitemap(${STAGING}/contents.hhc entries "${top}")
write_sitemap(${STAGING}/index.hhk index_entries "")

string(REPLACE ";" "\n" file_lines "${names}")
file(WRITE ${STAGING}/lumivault.hhp
"[OPTIONS]
Compatibility=1.1
Contents file=contents.hhc
Index file=index.hhk
Title=Lumivault Studio Help
Default topic=index.html
Charset=utf-8

[FILES]
${file_lines}
")

get_filename_component(book_dir ${BOOK} DIRECTORY)
file(MAKE_DIRECTORY ${book_dir})
file(REMOVE ${BOOK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${BOOK} --format=zip lumivault.hhp contents.hhc index.hhk ${names}
  WORKING_DIRECTORY ${STAGING}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not zip the help book ${BOOK}")
endif()
