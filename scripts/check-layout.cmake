# The floors of the source tree and what may include what.
#
#   cmake -DROOT=<source folder> -P scripts/check-layout.cmake
#
# Every folder of the tree stands on one floor (the longest folder of
# SUITE_FLOORS that holds it). A file includes only its own floor and the
# floors below; no two folders include each other, directly or round a
# circle; no two files do either (a file and its header count as one). A
# test (under tests/ or systemtests/) stands on its folder's floor and may
# include any test support; nothing else includes test code. Whether a
# logic library links Qt Widgets is checked when the project is configured
# (cmake/Suite.cmake).
#
# SUITE_KNOTS names what is known to break these rules and waits to be
# untied; an entry that is no longer found is reported, so it can go.

cmake_minimum_required(VERSION 3.20)

if(NOT ROOT)
  message(FATAL_ERROR "Uso: cmake -DROOT=<carpeta del código> -P scripts/check-layout.cmake")
endif()

# From the lowest floor to the highest: "<floor>=<folder> <folder> ...".
set(SUITE_FLOORS
  "framework=framework"
  "setup=setup"
  "data=data"
  "controls=controls"
  "floor=floor"
  "libs=libs"
  "crm=crm"
  "pos-devices=pos/shared/devices"
  "pos-sale=pos/shared/sale"
  "pos-tables=pos/shared/tables"
  "pos-shell=pos/shared/shell"
  "pos-script=pos/shared/script"
  "pos-printing=pos/shared/printing"
  "pos-forms=pos/shared/forms"
  "pos-printing-qt=pos/shared/printing/qt"
  "pos-sale-screens=pos/shared/sale/screens"
  "pos-dialogs=pos/shared/dialogs"
  "pos-shell-screens=pos/shared/shell/screens"
  "pos-screens=pos/shared/devices/screens pos/shared/tables/screens"
  "pos-shared=pos/shared"
  "programs=pos/tillfront pos/floorpad"
  "backoffice=backoffice"
  "bench=bench")

# Known knots, one a line:
#   "floor <from folder> <to folder>"  an include that goes a floor up;
#   "folders <folder> <folder> ..."    folders that include each other;
#   "files <file> <file> ..."          files that include each other (without
#                                      extension; a file and its header are one).
set(SUITE_KNOTS
  # Tests that reach a floor above the code they test.
  "floor controls/fingerkit/comanda libs/backtools"
  "floor framework/catalogkit controls/fingerkit/modif"
  "floor setup/hostsetup pos/tillfront"
  # The touch controls: the control kit and its table panel, the order
  # control and its modifiers.
  "folders controls/fingerkit controls/fingerkit/mesa"
  "folders controls/fingerkit/comanda controls/fingerkit/modif"
  "files controls/fingerkit/comanda/ctrComanda controls/fingerkit/modif/cRVariable controls/fingerkit/modif/dlgIngrAdic"
  # Objects and the collaborators that know them back.
  "files framework/datacore/DataCollection framework/datacore/DataObject framework/datacore/SqlCommandBuilder framework/datacore/YBOSupport framework/datacore/clsTypeInfo"
  "files framework/db/Connection framework/db/Link framework/db/Transaction"
  "files framework/entities/Entities framework/entities/Entity"
  "files framework/gatekeep/LoginService framework/gatekeep/UserManager"
  "files framework/testing/MariaDbPool framework/testing/TestDatabase"
  "files data/seatbase/Entities data/seatbase/References"
  "files data/clientbase/Categories data/clientbase/Clientbase data/clientbase/GroupLinks data/clientbase/Groups data/clientbase/Metadata data/clientbase/Parties data/clientbase/PartyReferences data/clientbase/Projects data/clientbase/Relations"
  "files libs/backtools/cFunctions libs/backtools/dlgBrwTicket"
  "files crm/clientdesk/Clientdesk crm/clientdesk/RelationDialogs crm/clientdesk/dlgBuscar"
  "files crm/campaigner/Campaigner crm/campaigner/LeadIntake crm/campaigner/dlgAct crm/campaigner/dlgAlta crm/campaigner/dlgEdit"
  "files backoffice/costwise/Funciones backoffice/costwise/dlgRecostear"
  "files backoffice/host/BackofficeMenu backoffice/host/BackofficeShell backoffice/host/frmBackoffice"
  # The programs' application objects and the windows they open.
  "files pos/shared/shell/screens/DialogHosts pos/shared/shell/screens/PosApplication pos/shared/shell/screens/dlgCnn pos/shared/shell/screens/frmKB pos/shared/shell/screens/frmLogIn pos/shared/shell/screens/frmMain"
  "files pos/floorpad/FloorTableService pos/floorpad/WaiterTerminal"
  "files pos/tillfront/CashierShell pos/tillfront/CashierTableAccounts pos/tillfront/ChargeControl pos/tillfront/frmFastFood pos/tillfront/frmHome pos/tillfront/frmHomeDelivery pos/tillfront/frmOpt pos/tillfront/frmSesionCaja")

set(tops framework setup data controls floor libs crm pos backoffice bench)

# The floor of each folder named in SUITE_FLOORS, by its position.
set(floor_folders "")
set(floor_index 0)
foreach(entry IN LISTS SUITE_FLOORS)
  string(REGEX REPLACE "^[^=]+=" "" folders "${entry}")
  string(REPLACE " " ";" folders "${folders}")
  foreach(folder IN LISTS folders)
    set("floor_of_${folder}" ${floor_index})
    string(REGEX REPLACE "^([^=]+)=.*" "\\1" "floor_name_${folder}" "${entry}")
    list(APPEND floor_folders ${folder})
  endforeach()
  math(EXPR floor_index "${floor_index} + 1")
endforeach()

# <out>: the floor of <folder> (its longest listed folder), or -1.
function(floor_of folder out)
  set(probe "${folder}")
  while(TRUE)
    if(DEFINED "floor_of_${probe}")
      set(${out} ${floor_of_${probe}} PARENT_SCOPE)
      set(${out}_folder ${probe} PARENT_SCOPE)
      return()
    endif()
    if(NOT probe MATCHES "/")
      set(${out} -1 PARENT_SCOPE)
      return()
    endif()
    string(REGEX REPLACE "/[^/]+$" "" probe "${probe}")
  endwhile()
endfunction()

# The folder a file stands in, tests counted with the folder they test.
function(owning_folder file out is_test)
  set(test FALSE)
  if(file MATCHES "^(.*)/(tests|systemtests)/")
    set(folder "${CMAKE_MATCH_1}")
    set(test TRUE)
  else()
    get_filename_component(folder "${file}" DIRECTORY)
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
  set(${is_test} ${test} PARENT_SCOPE)
endfunction()

set(knot_floor "")
set(knot_sets "")
foreach(knot IN LISTS SUITE_KNOTS)
  string(REPLACE " " ";" words "${knot}")
  list(POP_FRONT words kind)
  if(kind STREQUAL "floor")
    list(JOIN words ">" pair)
    list(APPEND knot_floor "${pair}")
  else()
    list(SORT words)
    list(JOIN words "," members)
    list(APPEND knot_sets "${kind}:${members}")
  endif()
endforeach()

set(problems "")
set(used_knots "")
set(patterns "")
foreach(top IN LISTS tops)
  list(APPEND patterns "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.cpp")
endforeach()
file(GLOB_RECURSE files RELATIVE "${ROOT}" ${patterns})
list(FILTER files EXCLUDE REGEX "(^|/)build[^/]*/")

set(folder_nodes "")
set(file_nodes "")
foreach(file IN LISTS files)
  owning_folder("${file}" folder is_test)
  floor_of("${folder}" from_floor)
  if(from_floor EQUAL -1)
    list(APPEND problems "${file}: su carpeta no tiene piso en scripts/check-layout.cmake")
    continue()
  endif()
  string(REGEX REPLACE "\\.(h|cpp)$" "" unit "${file}")
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    if(NOT EXISTS "${ROOT}/${included}" OR IS_DIRECTORY "${ROOT}/${included}")
      continue()
    endif()
    owning_folder("${included}" to_folder included_is_test)
    if(included_is_test)
      if(NOT is_test)
        list(APPEND problems "${file}: incluye código de pruebas (${included})")
      endif()
      continue()
    endif()
    floor_of("${to_folder}" to_floor)
    if(to_floor EQUAL -1)
      continue()
    endif()
    if(to_floor GREATER from_floor)
      if("${folder}>${to_folder}" IN_LIST knot_floor)
        list(APPEND used_knots "floor ${folder} ${to_folder}")
      else()
        list(APPEND problems
          "${file}: incluye ${included}, un piso más arriba (${floor_name_${from_floor_folder}} bajo ${floor_name_${to_floor_folder}})")
      endif()
    endif()
    if(is_test)
      continue()
    endif()
    # The graphs of folders and of files, without tests.
    if(NOT to_folder STREQUAL folder)
      list(APPEND "folder_out_${folder}" "${to_folder}")
      list(APPEND folder_nodes "${folder}" "${to_folder}")
    endif()
    string(REGEX REPLACE "\\.(h|cpp)$" "" to_unit "${included}")
    if(NOT to_unit STREQUAL unit)
      list(APPEND "file_out_${unit}" "${to_unit}")
      list(APPEND file_nodes "${unit}" "${to_unit}")
    endif()
  endforeach()
endforeach()

# <out>: the circles of a graph (edges in <prefix><node>), each as its sorted
# nodes joined by commas. Nodes without successors or without predecessors
# are taken away first, again and again; what is left lies on or between
# circles.
function(circled_nodes prefix nodes out)
  list(REMOVE_DUPLICATES nodes)
  foreach(node IN LISTS nodes)
    set(succ_${node} ${${prefix}${node}})
    list(REMOVE_DUPLICATES succ_${node})
    set(pred_${node} "")
  endforeach()
  foreach(node IN LISTS nodes)
    foreach(next IN LISTS succ_${node})
      list(APPEND pred_${next} ${node})
    endforeach()
  endforeach()
  set(left ${nodes})
  set(changed TRUE)
  while(changed)
    set(changed FALSE)
    set(kept "")
    foreach(node IN LISTS left)
      set(succ "")
      foreach(next IN LISTS succ_${node})
        if(next IN_LIST left)
          list(APPEND succ ${next})
        endif()
      endforeach()
      set(pred "")
      foreach(prev IN LISTS pred_${node})
        if(prev IN_LIST left)
          list(APPEND pred ${prev})
        endif()
      endforeach()
      if(succ AND pred)
        list(APPEND kept ${node})
      else()
        set(changed TRUE)
      endif()
    endforeach()
    set(left ${kept})
  endwhile()
  # Of those, the circles themselves: the nodes that reach each other.
  foreach(node IN LISTS left)
    set(reach "")
    set(pending ${node})
    while(pending)
      list(POP_FRONT pending current)
      foreach(next IN LISTS succ_${current})
        if(next IN_LIST left AND NOT next IN_LIST reach)
          list(APPEND reach ${next})
          list(APPEND pending ${next})
        endif()
      endforeach()
    endwhile()
    set(reach_${node} ${reach})
  endforeach()
  set(circles "")
  set(placed "")
  foreach(node IN LISTS left)
    if(node IN_LIST placed OR NOT node IN_LIST reach_${node})
      continue()
    endif()
    set(circle "")
    foreach(other IN LISTS reach_${node})
      if(node IN_LIST reach_${other})
        list(APPEND circle ${other})
      endif()
    endforeach()
    list(APPEND placed ${circle})
    list(SORT circle)
    list(JOIN circle "," circle)
    list(APPEND circles "${circle}")
  endforeach()
  set(${out} ${circles} PARENT_SCOPE)
endfunction()

foreach(kind folders files)
  if(kind STREQUAL "folders")
    circled_nodes("folder_out_" "${folder_nodes}" circles)
  else()
    circled_nodes("file_out_" "${file_nodes}" circles)
  endif()
  foreach(circle IN LISTS circles)
    if("${kind}:${circle}" IN_LIST knot_sets)
      list(APPEND used_knots "${kind}:${circle}")
    else()
      string(REPLACE "," ", " text "${circle}")
      list(APPEND problems "Se incluyen en círculo (${kind}): ${text}")
    endif()
  endforeach()
endforeach()

foreach(knot IN LISTS SUITE_KNOTS)
  string(REPLACE " " ";" words "${knot}")
  list(POP_FRONT words kind)
  if(NOT kind STREQUAL "floor")
    list(SORT words)
    list(JOIN words "," members)
    set(knot "${kind}:${members}")
  endif()
  if(NOT knot IN_LIST used_knots)
    message(STATUS "Nudo desatado, ya puede quitarse de SUITE_KNOTS: ${knot}")
  endif()
endforeach()

if(problems)
  list(REMOVE_DUPLICATES problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "El orden de las carpetas no se cumple:\n${text}")
endif()
message(STATUS "Orden de carpetas correcto: ${floor_index} pisos, ningún círculo nuevo.")
