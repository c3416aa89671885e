# The browser tests: the site that scripts/web.sh builds (build-web/site), in
# Debian's headless Chromium. Skipped when no site has been built, unless
# PIMBRELLA_WEB_REQUIRED is set (scripts/test.sh sets it, so CI runs them).
set(PIMBRELLA_WEB_DIR "${CMAKE_SOURCE_DIR}/build-web" CACHE PATH "scripts/web.sh's output folder")
find_program(NODE_EXECUTABLE node)
if(NODE_EXECUTABLE)
  add_test(NAME browser COMMAND ${NODE_EXECUTABLE} --test-reporter=tap ${CMAKE_SOURCE_DIR}/tests/web/browser.test.js)
  set_tests_properties(browser PROPERTIES
    SKIP_RETURN_CODE 77
    TIMEOUT 900
    ENVIRONMENT "PIMBRELLA_SITE=${PIMBRELLA_WEB_DIR}/site;PIMBRELLA_BIN=$<TARGET_FILE:pimbrella>;NODE_PATH=${PIMBRELLA_WEB_DIR}/node/node_modules")
  # The site as an installed app: offline, a new build, the manifest.
  add_test(NAME browser-offline COMMAND ${NODE_EXECUTABLE} --test-reporter=tap ${CMAKE_SOURCE_DIR}/tests/web/offline.test.js)
  set_tests_properties(browser-offline PROPERTIES
    SKIP_RETURN_CODE 77
    TIMEOUT 600
    ENVIRONMENT "PIMBRELLA_SITE=${PIMBRELLA_WEB_DIR}/site;NODE_PATH=${PIMBRELLA_WEB_DIR}/node/node_modules")
  # Any window: turned on the main screen and in an activity, started in landscape.
  add_test(NAME browser-window COMMAND ${NODE_EXECUTABLE} --test-reporter=tap ${CMAKE_SOURCE_DIR}/tests/web/window.test.js)
  set_tests_properties(browser-window PROPERTIES
    SKIP_RETURN_CODE 77
    TIMEOUT 600
    ENVIRONMENT "PIMBRELLA_SITE=${PIMBRELLA_WEB_DIR}/site;NODE_PATH=${PIMBRELLA_WEB_DIR}/node/node_modules")
  # Share, rate, the privacy page and the wardrobe's gliding column.
  add_test(NAME browser-links COMMAND ${NODE_EXECUTABLE} --test-reporter=tap ${CMAKE_SOURCE_DIR}/tests/web/links.test.js)
  set_tests_properties(browser-links PROPERTIES
    SKIP_RETURN_CODE 77
    TIMEOUT 600
    ENVIRONMENT "PIMBRELLA_SITE=${PIMBRELLA_WEB_DIR}/site;NODE_PATH=${PIMBRELLA_WEB_DIR}/node/node_modules")
endif()
