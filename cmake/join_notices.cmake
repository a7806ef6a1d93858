# cmake -DOUT=FILE -DPARTS=A;B;... -P join_notices.cmake: the parts one after another in OUT, a
# line of dashes between them.
set(text "")
foreach(part IN LISTS PARTS)
  file(READ ${part} content)
  if(text)
    string(APPEND text "\n----------------------------------------------------------------------\n\n")
  endif()
  string(APPEND text "${content}")
endforeach()
file(WRITE ${OUT} "${text}")
