# cmake -DFOLDER=<folder> -P fresh_folder.cmake: the folder as a fresh drive, whatever stood
# there before: empty but for the folder Temp.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/Temp)
