# Installation, desktop integration and the Debian package.
#
#   <prefix>/bin/MalvidoJeu, MalvidoEdit    the two programs
#   <prefix>/libexec/malvido/               the side programs the menu starts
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
        REGEX "~$" EXCLUDE)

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

# Icons, made by the build into the program directory; installed as far as
# they exist.
foreach(icone malvidojeu malvidoedit)
  foreach(taille 48 128)
    install(FILES ${MALVIDO_PROGRAM_DIR}/${icone}-${taille}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${taille}x${taille}/apps
            RENAME ${icone}.png OPTIONAL)
  endforeach()
  install(FILES ${MALVIDO_PROGRAM_DIR}/${icone}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps OPTIONAL)
  install(FILES ${MALVIDO_PROGRAM_DIR}/${icone}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps OPTIONAL)
endforeach()

# A check of the installed layout, run by ctest after a full build.
if(MALVIDO_TESTS)
  add_test(NAME install_layout
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                   -DPREFIX=${CMAKE_BINARY_DIR}/install-check
                   -P ${CMAKE_SOURCE_DIR}/tests/install/CheckInstall.cmake)
endif()

# The Debian package: cpack in the build folder (scripts/paquet.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME malvido)
set(CPACK_PACKAGE_VENDOR "Malvido")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Équipe Malvido <contact@malvido.example.org>")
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
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://malvido.example.org/")
# Shared libraries (Qt Widgets, Multimedia, PrintSupport...) are found by
# dpkg-shlibdeps; these are what the programs load at run time besides:
# GStreamer for the sounds, MIDI through fluidsynth with a General MIDI
# sound font for the menu music, a font, and Qt's French texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, timgm6mb-soundfont, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
