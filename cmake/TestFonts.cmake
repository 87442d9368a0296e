# The font configuration the tests run under (cmake/test_fonts.conf.in): Cantivo's fonts and the
# font files of the packages scripts/install-deps.sh installs for the program, nothing else of
# the machine. The packages' files are linked into one folder of the build, so that another
# package's fonts in the same system folder stay out.
set(CANTIVO_TEST_FONT_PACKAGES fonts-dejavu-core fonts-liberation2 fonts-noto-cjk)
set(CANTIVO_TEST_PACKAGE_FONTS ${CMAKE_BINARY_DIR}/tests/package-fonts)
set(CANTIVO_TEST_FONT_CACHE ${CMAKE_BINARY_DIR}/tests/fontconfig-cache)
set(CANTIVO_TEST_FONTS_CONF ${CMAKE_BINARY_DIR}/tests/fonts.conf)

function(cantivo_link_package_fonts)
  file(REMOVE_RECURSE ${CANTIVO_TEST_PACKAGE_FONTS})
  file(MAKE_DIRECTORY ${CANTIVO_TEST_PACKAGE_FONTS})
  find_program(CANTIVO_DPKG_QUERY dpkg-query)
  if(NOT CANTIVO_DPKG_QUERY)
    message(WARNING "dpkg-query is missing: the tests see no packaged fonts")
    return()
  endif()
  foreach(package IN LISTS CANTIVO_TEST_FONT_PACKAGES)
    execute_process(COMMAND ${CANTIVO_DPKG_QUERY} -L ${package}
      OUTPUT_VARIABLE listed ERROR_QUIET RESULT_VARIABLE missing)
    if(missing)
      message(WARNING "${package} is not installed (scripts/install-deps.sh): the tests lack its fonts")
      continue()
    endif()
    string(REPLACE "\n" ";" listed "${listed}")
    foreach(file IN LISTS listed)
      if(file MATCHES "\\.(ttf|ttc|otf)$" AND EXISTS "${file}")
        get_filename_component(name ${file} NAME)
        file(CREATE_LINK ${file} ${CANTIVO_TEST_PACKAGE_FONTS}/${name} SYMBOLIC)
      endif()
    endforeach()
  endforeach()
endfunction()

cantivo_link_package_fonts()
list(JOIN CANTIVO_TEST_FONT_PACKAGES ", " CANTIVO_TEST_FONT_PACKAGE_NAMES)
configure_file(${CMAKE_CURRENT_LIST_DIR}/test_fonts.conf.in ${CANTIVO_TEST_FONTS_CONF} @ONLY)
