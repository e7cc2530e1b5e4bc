# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Finishes the manual page MANPAGE that help2man made. It is dated by the
# release: the date of the newest entry of CHANGELOG (debian/changelog), as
# YYYY-MM-DD in the .TH line, which man and mandoc read; so two builds of one
# version make the same page, whenever they run (the package build's
# SOURCE_DATE_EPOCH comes from the same line). The exit statuses that --help
# ends with are left out of OPTIONS: the page has its own EXIT STATUS.
#
#   cmake -DMANPAGE=palix.1 -DCHANGELOG=debian/changelog -P man_finish.cmake
file(STRINGS ${CHANGELOG} trailer REGEX "^ -- .*  [A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9][0-9][0-9][0-9] " LIMIT_COUNT 1)
if(NOT trailer MATCHES "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "${CHANGELOG}: no dated entry")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month LESS 0)
  message(FATAL_ERROR "${CHANGELOG}: no month ${CMAKE_MATCH_2}")
endif()
math(EXPR month "${month} + 1")
if(month LESS 10)
  set(month 0${month})
endif()
if(day LESS 10)
  set(day 0${day})
endif()
file(READ ${MANPAGE} page)
string(REGEX REPLACE "(\n\\.TH [^ ]+ \"[^\"]*\") \"[^\"]*\"" "\\1 \"${year}-${month}-${day}\"" page "${page}")
string(REGEX REPLACE "\n\\.SS \"Exit status:\"\n[^\n]*(\n[^.][^\n]*|\n\\.TP)*" "" page "${page}")
file(WRITE ${MANPAGE} "${page}")
