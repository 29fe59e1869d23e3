# Removes every file an install wrote, as its manifest (MANIFEST) lists them,
# under $DESTDIR when it is set, with the bytecode python3 wrote of the
# Python module's __init__.py, then the folders the install made that are
# left empty: those that hold a file of the manifest, up to the program's
# own (share/doc/colony, where the manifest's README.md lies, and the
# module's, where its __init__.py lies). A folder someone else made there
# is kept, and so is every folder above. Every path must lie under PREFIX,
# the prefix of the install (read from PREFIX_FILE when that file exists):
# a manifest with one path elsewhere (a package's staging install under
# /usr) is refused whole, and nothing is removed.
#   cmake -DMANIFEST=install_manifest.txt -DPREFIX=/usr/local [-DPREFIX_FILE=F] -P uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "No manifest at ${MANIFEST}: nothing was installed from this build")
endif()
if(PREFIX_FILE AND EXISTS "${PREFIX_FILE}")
    file(STRINGS "${PREFIX_FILE}" PREFIX LIMIT_COUNT 1)
endif()
if(NOT PREFIX)
    message(FATAL_ERROR "No PREFIX: the uninstall removes only what lies under the install's prefix")
endif()
string(REGEX REPLACE "/+$" "" PREFIX "${PREFIX}")
file(STRINGS "${MANIFEST}" installed)
foreach(file IN LISTS installed)
    string(FIND "${file}" "${PREFIX}/" at)
    if(NOT at EQUAL 0)
        message(FATAL_ERROR "${MANIFEST} lists ${file}, outside the prefix ${PREFIX} the install "
                            "used: not the manifest of that install (make deb's staging writes "
                            "one of /usr); nothing is removed")
    endif()
endforeach()
set(docdir "")
set(moduledir "")
foreach(file IN LISTS installed)
    if(file MATCHES "^(.*/doc/colony)/README\\.md$")
        set(docdir "${CMAKE_MATCH_1}")
    endif()
    if(file MATCHES "^(.*/dist-packages/colony)/__init__\\.py$")
        set(moduledir "${CMAKE_MATCH_1}")
        file(GLOB bytecode "$ENV{DESTDIR}${moduledir}/__pycache__/__init__.*.pyc")
        foreach(compiled IN LISTS bytecode)
            message(STATUS "Removing ${compiled}")
            file(REMOVE "${compiled}")
        endforeach()
    endif()
    set(path "$ENV{DESTDIR}${file}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
        message(STATUS "Removing ${path}")
        file(REMOVE "${path}")
    endif()
endforeach()
# The folders the install made: each manifest file's, up to the program's
# own folder, and the module's bytecode folder.
set(folders "")
foreach(file IN LISTS installed)
    foreach(own IN ITEMS "${docdir}" "${moduledir}")
        string(FIND "${file}" "${own}/" at)
        if(own AND at EQUAL 0)
            get_filename_component(folder "${file}" DIRECTORY)
            while(NOT folder STREQUAL own)
                list(APPEND folders "${folder}")
                get_filename_component(folder "${folder}" DIRECTORY)
            endwhile()
            list(APPEND folders "${own}")
        endif()
    endforeach()
endforeach()
if(moduledir)
    list(APPEND folders "${moduledir}/__pycache__")
endif()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)  # a folder after those within it
foreach(folder IN LISTS folders)
    set(path "$ENV{DESTDIR}${folder}")
    if(IS_DIRECTORY "${path}")
        file(GLOB inside LIST_DIRECTORIES true "${path}/*" "${path}/.*")
        if(NOT inside)
            message(STATUS "Removing ${path}/")
            file(REMOVE_RECURSE "${path}")
        endif()
    endif()
endforeach()
