# cmake -DFOLDER=<folder> -P fresh_folder.cmake: the folder, empty, whatever stood there before.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
