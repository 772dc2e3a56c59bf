# cmake -DASSETS=<folder> -DOUTPUT=<file> -P ApkAssetList.cmake
# Writes the list of the assets an APK carries, one "<md5> <path>" line a file, paths relative to
# the asset folder, sorted: the game copies the assets out of the APK when this list changes.
# The art sources and the read-me files stay out, as they do in the desktop install.
file(GLOB_RECURSE files RELATIVE ${ASSETS} ${ASSETS}/*)
list(FILTER files EXCLUDE REGEX "(^|/)README\\.md$|^art/|^assets\\.list$")
list(SORT files)
set(text "")
foreach(name IN LISTS files)
  file(MD5 ${ASSETS}/${name} sum)
  string(APPEND text "${sum} ${name}\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
