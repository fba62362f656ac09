# The tests of platform_rpc that run a server in another process. They live with the engine
# server because they need the interface compiler's rules (folder idl), and one of them starts the
# engine program.
if(COMMAND zr_idl_compile AND TARGET platform_rpc)
  zr_idl_compile(ZR_RPC_TEST_IDL engine/server/tests/rpc rpc_test.idl)
  add_library(platform_rpc_test_generated STATIC ${ZR_RPC_TEST_IDL})
  target_link_libraries(platform_rpc_test_generated PUBLIC platform_com)
  add_library(platform_rpc_test_interfaces INTERFACE)
  target_link_libraries(platform_rpc_test_interfaces INTERFACE
    "$<LINK_LIBRARY:WHOLE_ARCHIVE,platform_rpc_test_generated>" platform_rpc)

  set(dir ${CMAKE_CURRENT_LIST_DIR})
  foreach(program rpc_test_server rpc_test_client)
    add_executable(${program} ${dir}/${program}.cpp)
    target_link_libraries(${program} PRIVATE platform_rpc_test_interfaces)
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  endforeach()

  zr_test(platform_rpc_interprocess_tests ${dir}/interprocess_test.cpp ${dir}/running_object_table_test.cpp
          LIBS platform_rpc_test_interfaces platform_registry_testing)
  add_dependencies(platform_rpc_interprocess_tests rpc_test_server rpc_test_client)
  target_compile_definitions(platform_rpc_interprocess_tests PRIVATE
    ZR_RPC_TEST_SERVER="$<TARGET_FILE:rpc_test_server>" ZR_RPC_TEST_CLIENT="$<TARGET_FILE:rpc_test_client>")

  # zcom reaching the test server and the engine program.
  if(TARGET platform_tools_zcom)
    zr_test(platform_rpc_zcom_tests ${dir}/zcom_interprocess_test.cpp
            LIBS platform_tools_zcom platform_rpc_test_interfaces platform_registry_testing)
    add_dependencies(platform_rpc_zcom_tests rpc_test_server)
    target_compile_definitions(platform_rpc_zcom_tests PRIVATE ZR_RPC_TEST_SERVER="$<TARGET_FILE:rpc_test_server>"
                               ZR_RPC_TEST_CLIENT="$<TARGET_FILE:rpc_test_client>")
    if(TARGET verbatrix)
      add_dependencies(platform_rpc_zcom_tests verbatrix)
      target_link_libraries(platform_rpc_zcom_tests PRIVATE idl)  # the engine's interfaces, as zcom has them
      target_compile_definitions(platform_rpc_zcom_tests PRIVATE ZR_VERBATRIX="$<TARGET_FILE:verbatrix>")
    endif()
  endif()
endif()
