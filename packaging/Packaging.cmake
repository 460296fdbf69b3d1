# SPDX-License-Identifier: GPL-3.0-or-later
# Installation, desktop integration and the Debian package.
#
#   <prefix>/bin/MalvidoJeu, MalvidoEdit    the two programs
#   <prefix>/libexec/malvido/               the side programs the menu starts
#   <prefix>/lib/malvido/                   the modules loaded on first use
#                                           (sounds, printing)
#   <prefix>/share/malvido/                 the delivered data: everything the
#                                           build lays out in the program
#                                           directory except programs and the
#                                           files a run in place creates
#   <prefix>/share/applications, metainfo, icons/hicolor
#
# An installed copy copies share/malvido into each user's own program
# directory on its first start (see fichiers::dossierProgramme).

include(GNUInstallDirs)

set(MALVIDO_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/malvido)
set(MALVIDO_SIDE_DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/malvido)
set(MALVIDO_DESKTOP_DIR ${CMAKE_CURRENT_LIST_DIR}/../desktop)

# Every executable target built into the program directory, wherever it is
# declared, so that none of them is taken for data.
function(malvido_programmes dossier resultat)
  get_property(cibles DIRECTORY ${dossier} PROPERTY BUILDSYSTEM_TARGETS)
  set(trouves)
  foreach(cible IN LISTS cibles)
    get_target_property(type ${cible} TYPE)
    get_target_property(sortie ${cible} RUNTIME_OUTPUT_DIRECTORY)
    if(type STREQUAL "EXECUTABLE" AND sortie STREQUAL MALVIDO_PROGRAM_DIR)
      list(APPEND trouves ${cible})
    endif()
  endforeach()
  get_property(sous DIRECTORY ${dossier} PROPERTY SUBDIRECTORIES)
  foreach(s IN LISTS sous)
    malvido_programmes(${s} deSous)
    list(APPEND trouves ${deSous})
  endforeach()
  set(${resultat} ${trouves} PARENT_SCOPE)
endfunction()
malvido_programmes(${CMAKE_SOURCE_DIR} MALVIDO_PROGRAMMES)

set(exclus)
foreach(programme IN LISTS MALVIDO_PROGRAMMES)
  get_target_property(nom ${programme} OUTPUT_NAME)
  if(NOT nom)
    set(nom ${programme})
  endif()
  list(APPEND exclus PATTERN ${nom} EXCLUDE)
  if(programme STREQUAL "MalvidoJeu" OR programme STREQUAL "MalvidoEdit")
    install(TARGETS ${programme} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  else()
    install(TARGETS ${programme} RUNTIME DESTINATION ${MALVIDO_SIDE_DESTINATION})
  endif()
endforeach()

# The files a run in place creates (settings and scores, the game's scratch
# file, editor backups) belong to whoever ran it, not to the delivery.
install(DIRECTORY ${MALVIDO_PROGRAM_DIR}/ DESTINATION ${MALVIDO_DATA_DESTINATION}
        ${exclus}
        REGEX "/[Oo][Pp][Tt][Ii][Oo][Nn][Ss]\\.[Pp][Rr][Mm]$" EXCLUDE
        REGEX "/[Bb][Aa][Ss][Ee]\\.[Tt][Mm][Pp]$" EXCLUDE
        REGEX "/qt_temp\\.[^/]*$" EXCLUDE
        REGEX "/libmalvido_[^/]*\\.so$" EXCLUDE
        REGEX "~$" EXCLUDE)

# The modules the programs load on first use (platform/Modules.h).
install(TARGETS malvido_sons malvido_impression malvido_voix
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/malvido)

# The stamp of this delivery: a user's folder is topped up with what it
# lacks on the first start after the stamp changes.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/packaging/.malvido-version
     CONTENT "${PROJECT_VERSION}\n")
install(FILES ${CMAKE_BINARY_DIR}/packaging/.malvido-version
        DESTINATION ${MALVIDO_DATA_DESTINATION})

# Menu entries and AppStream data.
install(FILES ${MALVIDO_DESKTOP_DIR}/fr.malvido.MalvidoJeu.desktop
              ${MALVIDO_DESKTOP_DIR}/fr.malvido.MalvidoEdit.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
string(TIMESTAMP MALVIDO_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${MALVIDO_DESKTOP_DIR}/fr.malvido.MalvidoJeu.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/fr.malvido.MalvidoJeu.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/fr.malvido.MalvidoJeu.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons, made by the build into the program directory.
foreach(icone malvidojeu malvidoedit)
  foreach(taille 48 128)
    install(FILES ${MALVIDO_PROGRAM_DIR}/${icone}-${taille}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${taille}x${taille}/apps
            RENAME ${icone}.png)
  endforeach()
  install(FILES ${MALVIDO_PROGRAM_DIR}/${icone}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
  install(FILES ${MALVIDO_PROGRAM_DIR}/${icone}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endforeach()

# The udev rule that gives the seat's user the buzzer sets' lights (hidraw
# nodes, LED files); udev's own rules directory, whatever the prefix's
# library folder.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/udev/70-malvido-buzzers.rules
        DESTINATION lib/udev/rules.d)

# A check of the installed layout, run by ctest after a full build.
if(MALVIDO_TESTS)
  add_test(NAME install_layout
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                   -DPREFIX=${CMAKE_BINARY_DIR}/install-check
                   -DLIBDIR=${CMAKE_INSTALL_LIBDIR}
                   -P ${CMAKE_SOURCE_DIR}/tests/install/CheckInstall.cmake)
endif()

# The Debian package: cpack in the build folder (scripts/paquet.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME malvido)
set(CPACK_PACKAGE_VENDOR "Malvido")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The maintainer is whoever builds the package, named the Debian way
# (DEBFULLNAME, DEBEMAIL); the project has no address of its own, so the
# default is one that RFC 2606 reserves for "no address".
if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(malvido_nom "$ENV{DEBFULLNAME}")
  if(malvido_nom STREQUAL "")
    set(malvido_nom "Les développeurs de Malvido")
  endif()
  set(MALVIDO_MAINTAINER_DEFAUT "${malvido_nom} <$ENV{DEBEMAIL}>")
else()
  set(MALVIDO_MAINTAINER_DEFAUT "Les développeurs de Malvido <malvido@paquets.invalid>")
endif()
set(MALVIDO_MAINTAINER "${MALVIDO_MAINTAINER_DEFAUT}" CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${MALVIDO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "French multiple-choice quiz game with its question editor")
# The synopsis is the summary above; this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Malvido is a multiple-choice quiz game in French for one to three players
sharing one keyboard: questions typed on screen, a jingle to answer in time,
score bars, bet mode and a table of best scores. MalvidoEdit, its question
editor, creates, prints and exchanges question files with pictures and
sounds.
.
Malvido est un jeu de questionnaire à choix multiples en français pour un à
trois joueurs qui partagent un même clavier : questions écrites à l'écran,
jingle pour répondre à temps, barres de score, mode PARI et tableau des
meilleurs scores. Son éditeur de questions, MalvidoEdit, crée, imprime et
échange des fichiers de questions avec images et sons.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# "education": a quiz game for schools and its editor; Debian keeps the
# section "games" for programs installed in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# No Homepage field: the project has no web site; the guide is delivered
# with the programs.
# Shared libraries (Qt Widgets, Multimedia, PrintSupport...) are found by
# dpkg-shlibdeps; these are what the programs load at run time besides, and
# that a machine installed without recommended packages lacks: the platform
# plugins (no window opens without them), Qt's French translations, the
# SQLite driver of the history, GStreamer for the sounds, MIDI through
# fluidsynth with a General MIDI sound font for the menu music, and a font;
# and the libraries of the phones' server and QR codes (also found by
# dpkg-shlibdeps, named so that the package says it).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Recommended: udev applies the rule above (libudev1 and libevdev2 come
# through the shared libraries); reading aloud needs speech-dispatcher and a
# French voice (the game works without them and says once that reading
# aloud is not available).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev, speech-dispatcher, speech-dispatcher-espeak-ng")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, libqt6sql6-sqlite, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, timgm6mb-soundfont, fonts-dejavu-core, libqt6httpserver6, libqt6websockets6, libqrencode4, qt6-speech-speechd-plugin")

# What Debian asks of every package: the copyright (DEP-5, both licences)
# and a compressed changelog.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/malvido)
string(TIMESTAMP MALVIDO_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog
     CONTENT "malvido (${PROJECT_VERSION}) stable; urgency=medium\n\n  * Version ${PROJECT_VERSION}: see CHANGELOG.md.\n\n -- ${MALVIDO_MAINTAINER}  ${MALVIDO_CHANGELOG_DATE}\n")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   COMMAND gzip -n -9 -c ${CMAKE_BINARY_DIR}/packaging/changelog >
                           ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog VERBATIM)

install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/malvido)

# Manual pages (French), compressed as Debian wants them.
foreach(page MalvidoJeu.6 MalvidoEdit.1)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${page})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/man/${page} ${CMAKE_BINARY_DIR}/packaging/${page} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${page}.gz
                     COMMAND gzip -n -9 -c ${CMAKE_BINARY_DIR}/packaging/${page} >
                             ${CMAKE_BINARY_DIR}/packaging/${page}.gz
                     DEPENDS ${CMAKE_BINARY_DIR}/packaging/${page} VERBATIM)
  list(APPEND malvido_pages ${CMAKE_BINARY_DIR}/packaging/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/${page}.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(malvido_docs_paquet ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                                                  ${malvido_pages})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
