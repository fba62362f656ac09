# With ZR_UNITY_CODE on, the sources of a library or program compile a few at a time as one unit
# (see the root CMakeLists.txt). Sources that keep names of their own in an unnamed namespace or as
# static functions, which another source of their target keeps too, cannot share a unit with it:
# they compile alone, as does a source whose class has a member of a type from its unnamed
# namespace (GCC warns of it outside the compile's main file). So do the sources the interface
# compiler writes, which all define the same registration names.
#
# zr_unity_alone lists such sources (relative to the source folder); of two sources that clash,
# one is listed. zr_keep_unity_clashes_apart(DIR) marks them, and the generated interface sources,
# in DIR and the folders below it (a source's properties belong to the folder of its target).
set(zr_unity_alone
  addinregistrar/plugwarden_doc.cpp
  appframework/wx_about_box.cpp
  appframework/wx_big_list_box.cpp
  appframework/wx_combo_box.cpp
  appframework/wx_property_sheet.cpp
  batch/run_engine.cpp
  dictworkbench/dictionary_file_types.cpp
  dictworkbench/panes/dictionary_summary.cpp
  dictworkbench/panes/entry_field_names.cpp
  dictworkbench/panes/wx_dictionary_summary.cpp
  engine/browsing/export_import.cpp
  engine/common/romaji.cpp
  engine/common/semantic_features.cpp
  engine/generation/number_words.cpp
  engine/generation/tree_restructuring.cpp
  engine/markup/html_start_of_body_filter.cpp
  engine/markup/markup_state_tables.cpp
  engine/parser/capitalised_words.cpp
  engine/parser/semantic_tables.cpp
  engine/parser/special_tokens.cpp
  engine/server/translation_engine_alternates.cpp
  settingsapplet/applet_pages.cpp
  translationpad/pad_lookup.cpp
)

function(zr_keep_unity_clashes_apart dir)
  zr_compiled_targets(${dir} targets)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
      cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
      if(source MATCHES "\\.idl\\.cpp$" OR relative IN_LIST zr_unity_alone)
        set_property(SOURCE ${source} DIRECTORY ${dir} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    zr_keep_unity_clashes_apart(${subdir})
  endforeach()
endfunction()
