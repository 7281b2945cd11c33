# Shared build functions.
#
# bovitrak_biblioteca(<name> [DEPENDE <libs...>])
#   A static library of every .cpp/.h of the calling folder (not its sub-folders),
#   with a .qrc resource file when there is one.
function(bovitrak_biblioteca nome)
  cmake_parse_arguments(ARG "" "" "DEPENDE" ${ARGN})
  file(GLOB fontes CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  add_library(${nome} STATIC ${fontes})
  # Includes across folders are rooted at the source root ("core/db/Conexao.h"); bare names
  # reach only the library's own folder.
  target_include_directories(${nome} PUBLIC ${CMAKE_SOURCE_DIR} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${nome} PUBLIC ${ARG_DEPENDE})
  set_property(GLOBAL APPEND PROPERTY BOVITRAK_BIBLIOTECAS ${nome})
endfunction()

# bovitrak_testes(LIBS <libs...>)
#   One Qt Test executable per tst_*.cpp of the calling folder, each registered with CTest
#   and run with the offscreen platform.
function(bovitrak_testes)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB testes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  get_filename_component(pasta ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(fonte ${testes})
    get_filename_component(nome ${fonte} NAME_WE)
    set(alvo ${pasta}_${nome})
    add_executable(${alvo} ${fonte})
    target_link_libraries(${alvo} PRIVATE ${ARG_LIBS} test_support Qt6::Test)
    add_test(NAME ${alvo} COMMAND ${alvo})
    set_tests_properties(${alvo} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
      TIMEOUT 600)
  endforeach()
endfunction()
