# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Telvane developers
# telvane_own_headers(TARGET SCOPE): TARGET finds the headers of its own folder
# as "folder/name.h" and nothing else. The source root is on no target's path:
# each folder's headers are linked into a root of their own in the build tree
# (build/include/<folder>/<folder>/name.h), so a target reaches another
# folder's headers only by linking that folder's target, which the layer table
# must allow. Headers only, one link each, so a subfolder with a target of its
# own (skin/artwork in skin) stays out of its parent's root.
function(telvane_own_headers target scope)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" root_name ${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${root_name})
  get_property(linked GLOBAL PROPERTY telvane_own_headers_${root_name})
  if(NOT linked)
    set_property(GLOBAL PROPERTY telvane_own_headers_${root_name} TRUE)
    # A header added or removed links again at the next build.
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header ${headers})
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
    endforeach()
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# telvane_check_include_roots(): fails the configure when a target of the tree
# has the source root on its include path, which would let any folder include
# any header again.
function(telvane_check_include_roots)
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
        get_target_property(paths ${target} ${property})
        if(paths AND CMAKE_SOURCE_DIR IN_LIST paths)
          message(FATAL_ERROR "${target} has the source root on its include path; "
                              "call telvane_own_headers() and link the targets it includes instead")
        endif()
      endforeach()
    endforeach()
  endwhile()
endfunction()
