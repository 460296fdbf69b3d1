# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build folder BUILD_DIR into PREFIX and checks the layout an
# installed copy relies on: programs in bin/, side programs in
# libexec/malvido/, the modules in LIBDIR/malvido/, the delivered data
# without programs, modules or files of a run in place in share/malvido/,
# menu entries, AppStream data and icons.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<dir> -DLIBDIR=<lib> -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(defauts)
macro(attendre chemin)
  if(NOT EXISTS ${PREFIX}/${chemin})
    list(APPEND defauts "missing: ${chemin}")
  endif()
endmacro()

foreach(p bin/MalvidoJeu bin/MalvidoEdit libexec/malvido/Spirolo libexec/malvido/Vortexa
          share/malvido/.malvido-version
          share/applications/fr.malvido.MalvidoJeu.desktop
          share/applications/fr.malvido.MalvidoEdit.desktop
          share/metainfo/fr.malvido.MalvidoJeu.metainfo.xml
          lib/udev/rules.d/70-malvido-buzzers.rules)
  attendre(${p})
endforeach()

# Every data file of the program directory is delivered, and nothing else.
file(GLOB_RECURSE construits RELATIVE ${BUILD_DIR}/Malvido ${BUILD_DIR}/Malvido/*)
foreach(f IN LISTS construits)
  get_filename_component(nom ${f} NAME)
  string(TOLOWER ${nom} minuscule)
  if(nom MATCHES "^libmalvido_.*\\.so$")
    attendre(${LIBDIR}/malvido/${nom})
  endif()
  if(nom MATCHES "^(MalvidoJeu|MalvidoEdit|Spirolo|Vortexa)$" OR nom MATCHES "^libmalvido_.*\\.so$"
     OR minuscule MATCHES "^(options\\.prm|base\\.tmp)$")
    if(EXISTS ${PREFIX}/share/malvido/${f})
      list(APPEND defauts "delivered by mistake: share/malvido/${f}")
    endif()
  else()
    attendre(share/malvido/${f})
  endif()
endforeach()

# The icons the build made go to the hicolor theme.
foreach(icone malvidojeu malvidoedit)
  if(EXISTS ${BUILD_DIR}/Malvido/${icone}.png)
    attendre(share/icons/hicolor/256x256/apps/${icone}.png)
  endif()
  if(EXISTS ${BUILD_DIR}/Malvido/${icone}-48.png)
    attendre(share/icons/hicolor/48x48/apps/${icone}.png)
  endif()
  if(EXISTS ${BUILD_DIR}/Malvido/${icone}.svg)
    attendre(share/icons/hicolor/scalable/apps/${icone}.svg)
  endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
if(defauts)
  list(JOIN defauts "\n  " texte)
  message(FATAL_ERROR "Installed layout:\n  ${texte}")
endif()
message(STATUS "Installed layout is complete")
