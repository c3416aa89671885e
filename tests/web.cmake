# The browser tests: the site that scripts/web.sh builds (build-web/site), one
# test body (tests/web/browser.test.js) in each of three engines from Debian's
# packages, side by side, and the installed-app cases in Chromium. Skipped when
# no site has been built, unless PIMBRELLA_WEB_REQUIRED is set (scripts/test.sh
# sets it, so CI runs them). Firefox and WebKit draw on DISPLAY: scripts/test.sh
# starts one Xvfb for the job (without one, each test starts its own).
set(PIMBRELLA_WEB_DIR "${CMAKE_SOURCE_DIR}/build-web" CACHE PATH "scripts/web.sh's output folder")
find_program(NODE_EXECUTABLE node)
if(NODE_EXECUTABLE)
  # The browser tests are the longest by far, and wait on the game's time as
  # much as they work: started first (a high cost), they run beside the rest.
  set(web_cost COST 10000)
  set(web_env "PIMBRELLA_SITE=${PIMBRELLA_WEB_DIR}/site;NODE_PATH=${PIMBRELLA_WEB_DIR}/node/node_modules")
  foreach(engine chromium firefox webkit)
    add_test(NAME browser-${engine} COMMAND ${NODE_EXECUTABLE} --test-reporter=tap ${CMAKE_SOURCE_DIR}/tests/web/browser.test.js)
    set_tests_properties(browser-${engine} PROPERTIES ${web_cost}
      SKIP_RETURN_CODE 77
      TIMEOUT 900
      ENVIRONMENT "${web_env};PIMBRELLA_ENGINE=${engine};PIMBRELLA_BIN=$<TARGET_FILE:pimbrella>")
  endforeach()
  # The site as an installed app: a new build, the manifest, no service workers.
  add_test(NAME browser-offline COMMAND ${NODE_EXECUTABLE} --test-reporter=tap ${CMAKE_SOURCE_DIR}/tests/web/offline.test.js)
  set_tests_properties(browser-offline PROPERTIES ${web_cost} SKIP_RETURN_CODE 77 TIMEOUT 600 ENVIRONMENT "${web_env}")
endif()
# scripts/web.sh's source-package entries, derived from the machine's apt folder.
add_test(NAME web.deb-sources COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/web/test_deb_sources.py)
