# SDL2 and its satellites (image, mixer, ttf) and pugixml, built from their
# source trees with the few features the game uses. The Android library
# (android/app/src/main/cpp) and the browser build's libraries (web/deps)
# both include this file, so the browser build exercises the Android way.
#
# Set before including:
#   PIMBRELLA_SDL2_DIR, PIMBRELLA_SDL2_IMAGE_DIR, PIMBRELLA_SDL2_MIXER_DIR,
#   PIMBRELLA_SDL2_TTF_DIR, PIMBRELLA_PUGIXML_DIR   the source trees
#   PIMBRELLA_FREETYPE_DIR   a FreeType source tree; empty: SDL2_ttf's external/
#                            copy (Debian's source packages leave that out)
#   BUILD_SHARED_LIBS        ON where each library is loaded by name (Android),
#                            OFF to link them all into one program (browser)
#
# Images: PNG through stb_image (so no libpng), and BMP. Sounds: WAV (built in), MP3
# (dr_mp3), OGG (stb_vorbis). Fonts: FreeType without shaping.

# The satellites' options are set as plain variables below.
set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)

foreach(dir PIMBRELLA_SDL2_DIR PIMBRELLA_SDL2_IMAGE_DIR PIMBRELLA_SDL2_MIXER_DIR PIMBRELLA_SDL2_TTF_DIR
            PIMBRELLA_PUGIXML_DIR)
  if(NOT EXISTS "${${dir}}/CMakeLists.txt")
    message(FATAL_ERROR "${dir} (\"${${dir}}\") is not a source tree")
  endif()
endforeach()

set(SDL_SHARED ${BUILD_SHARED_LIBS})
if(BUILD_SHARED_LIBS)
  set(SDL_STATIC OFF)
else()
  set(SDL_STATIC ON)
endif()
set(SDL_TEST OFF)
set(SDL2_DISABLE_SDL2MAIN ON)
add_subdirectory(${PIMBRELLA_SDL2_DIR} SDL2)

set(SDL2IMAGE_VENDORED OFF)
set(SDL2IMAGE_SAMPLES OFF)
set(SDL2IMAGE_DEPS_SHARED OFF)
set(SDL2IMAGE_BACKEND_STB ON)
foreach(format AVIF GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV)
  set(SDL2IMAGE_${format} OFF)
endforeach()
set(SDL2IMAGE_PNG ON)
set(SDL2IMAGE_BMP ON)  # the labels come to the renderer as BMP images
add_subdirectory(${PIMBRELLA_SDL2_IMAGE_DIR} SDL2_image)

set(SDL2MIXER_VENDORED OFF)
set(SDL2MIXER_SAMPLES OFF)
set(SDL2MIXER_DEPS_SHARED OFF)
set(SDL2MIXER_CMD OFF)
set(SDL2MIXER_MP3 ON)
set(SDL2MIXER_MP3_DRMP3 ON)
set(SDL2MIXER_MP3_MPG123 OFF)
set(SDL2MIXER_VORBIS STB)
set(SDL2MIXER_WAVE ON)
foreach(format FLAC MOD MIDI OPUS WAVPACK)
  set(SDL2MIXER_${format} OFF)
endforeach()
add_subdirectory(${PIMBRELLA_SDL2_MIXER_DIR} SDL2_mixer)

set(SDL2TTF_SAMPLES OFF)
set(SDL2TTF_HARFBUZZ OFF)
if(PIMBRELLA_FREETYPE_DIR)
  # FreeType with zlib only (its compressed-font support), as a static part of SDL2_ttf.
  set(SDL2TTF_VENDORED OFF)
  set(FT_REQUIRE_ZLIB ON CACHE BOOL "" FORCE)
  foreach(lib BZIP2 PNG HARFBUZZ BROTLI)
    set(FT_DISABLE_${lib} ON CACHE BOOL "" FORCE)
  endforeach()
  set(shared_before ${BUILD_SHARED_LIBS})
  set(BUILD_SHARED_LIBS OFF)
  add_subdirectory(${PIMBRELLA_FREETYPE_DIR} freetype)
  set(BUILD_SHARED_LIBS ${shared_before})
  add_library(Freetype::Freetype ALIAS freetype)
  # SDL2_ttf still asks find_package for FreeType: its module takes these
  # as found and leaves the target above alone.
  set(FREETYPE_INCLUDE_DIR_ft2build ${PIMBRELLA_FREETYPE_DIR}/include CACHE PATH "" FORCE)
  set(FREETYPE_INCLUDE_DIR_freetype2 ${PIMBRELLA_FREETYPE_DIR}/include CACHE PATH "" FORCE)
  set(FREETYPE_LIBRARY freetype CACHE STRING "" FORCE)
else()
  set(SDL2TTF_VENDORED ON)
endif()
add_subdirectory(${PIMBRELLA_SDL2_TTF_DIR} SDL2_ttf)

set(shared_before ${BUILD_SHARED_LIBS})
set(BUILD_SHARED_LIBS OFF)
add_subdirectory(${PIMBRELLA_PUGIXML_DIR} pugixml)
set(BUILD_SHARED_LIBS ${shared_before})
