# The one version and its date: the newest entry of packaging/changelog. The package, the
# manual pages, --version and the programs' banners all take them from here, and no build
# date goes into a binary, so two builds of one commit give the same bytes.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog dslg_changelog)
list(GET dslg_changelog 0 dslg_changelog_head)
string(REGEX MATCH "\\(([0-9][0-9.]*[a-z]*)\\)" _ "${dslg_changelog_head}")
set(DSLG_VERSION ${CMAKE_MATCH_1})
string(REGEX MATCH "^[0-9]+(\\.[0-9]+)*" dslg_numeric_version "${DSLG_VERSION}")
list(FILTER dslg_changelog INCLUDE REGEX "^ -- ")
list(GET dslg_changelog 0 dslg_changelog_trailer)
string(REGEX MATCH "([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9:]+)" _
       "${dslg_changelog_trailer}")
set(dslg_day ${CMAKE_MATCH_1})
set(dslg_month ${CMAKE_MATCH_2})
set(dslg_year ${CMAKE_MATCH_3})
set(dslg_time ${CMAKE_MATCH_4})
if(NOT DSLG_VERSION OR NOT dslg_year)
  message(FATAL_ERROR "packaging/changelog: no version and date in its newest entry")
endif()
# "Dec 26 2026, 04:00:00" as a C compiler spells its build date and time; the manual
# pages' date "26 Dec 2026".
string(REGEX REPLACE "^([0-9])$" " \\1" dslg_padded_day "${dslg_day}")
set(DSLG_RELEASE_STAMP "${dslg_month} ${dslg_padded_day} ${dslg_year}, ${dslg_time}")
set(DSLG_RELEASE_DATE "${dslg_day} ${dslg_month} ${dslg_year}")
