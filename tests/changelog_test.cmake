# The reading of CHANGELOG.md (packaging/Changelog.cmake), case by case: the
# notes it accepts and what it makes of them (written here by hand), and the
# mistakes a maintainer makes, each stopped at its line with its reason.
#   cmake -P tests/changelog_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../packaging/Changelog.cmake)

set(failures "")
macro(failed name what)
    string(APPEND failures "${name}: ${what}\n")
endmacro()

# A release file whose only release has this heading (on line 3).
function(with_heading heading out)
    set(${out} "# Changelog\n\n${heading}\n\n### Added\n\n- A window.\n" PARENT_SCOPE)
endfunction()

# The file TEXT, read for VERSION, is refused with exactly ERROR.
function(refused name text version error)
    axes_read_changelog("${text}" ${version} c)
    if(NOT c_ERROR STREQUAL error)
        failed("${name}" "said '${c_ERROR}', not '${error}'")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# The file TEXT, read for VERSION, gives these releases and dates.
function(accepted name text version releases dates)
    axes_read_changelog("${text}" ${version} c)
    set(found "")
    foreach(release IN LISTS c_RELEASES)
        list(APPEND found ${c_${release}_DATE})
    endforeach()
    if(NOT c_ERROR STREQUAL "" OR NOT c_RELEASES STREQUAL releases OR NOT found STREQUAL dates)
        failed("${name}" "gave '${c_ERROR}', releases '${c_RELEASES}' of '${found}'")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Headings a maintainer could mistype, and days the calendar does not have.
foreach(heading IN ITEMS
        "## [1.0] - 2026-12-15" "## 1.0.0 - 2026-12-15" "## [1.0.0] 2026-12-15"
        "## [1.0.0] – 2026-12-15" "## [v1.0.0] - 2026-12-15" "## [01.0.0] - 2026-12-15"
        "## [1.0.0] - 26-12-15" "## [1.0.0] - 2026-12-15 " "## [1.0.0] - 2026-12-1"
        "## [1.0.0]" "## Unreleased")
    with_heading("${heading}" text)
    refused("heading '${heading}'" "${text}" 1.0.0
        "CHANGELOG.md:3: `${heading}` is not a release heading `## [X.Y.Z] - YYYY-MM-DD`")
endforeach()
foreach(date 2026-02-29 2100-02-29 2026-13-01 2026-00-10 2026-04-31 2026-12-00 2026-12-32 1969-12-31)
    with_heading("## [1.0.0] - ${date}" text)
    refused("date ${date}" "${text}" 1.0.0
        "CHANGELOG.md:3: ${date} is not a day of the calendar (from 1970 on)")
endforeach()
foreach(date 2028-02-29 2000-02-29 1970-01-01 2026-12-31)
    with_heading("## [1.0.0] - ${date}" text)
    accepted("date ${date}" "${text}" 1.0.0 1.0.0 ${date})
endforeach()

# project() bumped without the notes, or the notes without project().
with_heading("## [1.0.0] - 2026-12-15" text)
refused("project() ahead" "${text}" 1.0.1
    "CHANGELOG.md:3: the newest release is 1.0.0, but CMakeLists.txt's project() is 1.0.1: give 1.0.1 its heading and changes here, or project() its version back")
refused("project() behind" "${text}" 0.9.0
    "CHANGELOG.md:3: the newest release is 1.0.0, but CMakeLists.txt's project() is 0.9.0: give 0.9.0 its heading and changes here, or project() its version back")

# Everything Keep a Changelog allows: an empty Unreleased part, every
# section, items over several lines, two releases, the versions' links.
set(text [[
# Changelog

Notes.

## [Unreleased]

## [1.1.0] - 2027-02-01

### Added

- Keys,
  and more.

### Fixed

- The close box.

## [1.0.0] - 2026-12-15

### Added

- A window.

### Changed

- One.

### Deprecated

- Two.

### Removed

- Three.

### Security

- Four.

[1.1.0]: https://axes.invalid/1.1.0
[1.0.0]: https://axes.invalid/1.0.0
]])
accepted("two releases" "${text}" 1.1.0 "1.1.0;1.0.0" "2027-02-01;2026-12-15")
axes_read_changelog("${text}" 1.1.0 c)
if(NOT c_1.1.0_NOTES STREQUAL "### Added\n- Keys, and more.\n### Fixed\n- The close box.\n")
    failed("two releases" "notes of 1.1.0: '${c_1.1.0_NOTES}'")
endif()

# The same two releases made wrong.
string(REPLACE "2027-02-01" "2026-12-01" earlier "${text}")
refused("a newer release dated earlier" "${earlier}" 1.1.0
    "CHANGELOG.md:18: release 1.0.0 is dated 2026-12-15, after the newer 1.1.0 (2026-12-01)")
string(REPLACE "[1.0.0] - 2026" "[1.1.0] - 2026" twice "${text}")
refused("one version twice" "${twice}" 1.1.0
    "CHANGELOG.md:18: release 1.1.0 stands below 1.1.0: the newest comes first")
string(REPLACE "[1.0.0] - 2026" "[1.2.0] - 2026" swapped "${text}")
refused("the older above" "${swapped}" 1.1.0
    "CHANGELOG.md:18: release 1.2.0 stands below 1.1.0: the newest comes first")
string(REPLACE "## [Unreleased]\n" "" unreleased "${text}")
string(REPLACE "## [1.0.0]" "## [Unreleased]\n\n## [1.0.0]" unreleased "${unreleased}")
refused("Unreleased below a release" "${unreleased}" 1.1.0
    "CHANGELOG.md:17: `## [Unreleased]` must come before every release")
string(REPLACE "### Fixed" "### Improved" section "${text}")
refused("a section of another name" "${section}" 1.1.0
    "CHANGELOG.md:14: `### Improved` is not one of the sections Added, Changed, Deprecated, Removed, Fixed, Security")
string(REPLACE "### Added\n\n- Keys" "- Keys" loose "${text}")
refused("an item before any section" "${loose}" 1.1.0
    "CHANGELOG.md:9: an item stands before any section (### Added, ...)")
string(REPLACE "  and more." "and more." unindented "${text}")
refused("a continuation not indented" "${unindented}" 1.1.0
    "CHANGELOG.md:12: `and more.` is neither a heading, an item (- ) nor an item's indented continuation")
string(REPLACE "- The close box." "* The close box." star "${text}")
refused("another list mark" "${star}" 1.1.0
    "CHANGELOG.md:16: `* The close box.` is neither a heading, an item (- ) nor an item's indented continuation")
string(REGEX REPLACE "### Fixed\n\n- The close box.\n" "" empty "${text}")
string(REGEX REPLACE "### Added\n\n- Keys,\n  and more.\n" "" empty "${empty}")
refused("a release without changes" "${empty}" 1.1.0
    "CHANGELOG.md:7: release 1.1.0 lists no changes")
string(REPLACE "- One.\n" "" section "${text}")
refused("a section without changes" "${section}" 1.1.0
    "CHANGELOG.md:24: `### Changed` lists no changes")
string(REPLACE "- Four.\n" "" section "${text}")
refused("the last section without changes" "${section}" 1.1.0
    "CHANGELOG.md:36: `### Security` lists no changes")
refused("no release at all" "# Changelog\n\n## [Unreleased]\n" 1.0.0
    "CHANGELOG.md: no release heading `## [X.Y.Z] - YYYY-MM-DD`")

# What the build makes of the notes: the Debian changelog, wrapped at 80
# characters (not bytes), and AppStream's releases, escaped.
set(text [[
## [1.1.0] - 2028-02-29

### Fixed

- The button "рисовать" draws the axes again after the window was made smaller
  than its picture, and `axes --help` & <stdin> work.

## [1.0.0] - 2026-12-13

### Added

- A window.
]])
axes_read_changelog("${text}" 1.1.0 c)
axes_debian_changelog(c "~deb13" "The axes developers <nobody@axes.invalid>" debian)
set(expected [[
axes (1.1.0~deb13) unstable; urgency=medium

  * Fixed:
    - The button "рисовать" draws the axes again after the window was made
      smaller than its picture, and `axes --help` & <stdin> work.

 -- The axes developers <nobody@axes.invalid>  Tue, 29 Feb 2028 00:00:00 +0000

axes (1.0.0~deb13) unstable; urgency=medium

  * Added:
    - A window.

 -- The axes developers <nobody@axes.invalid>  Sun, 13 Dec 2026 00:00:00 +0000
]])
if(NOT debian STREQUAL expected)
    failed("Debian changelog" "made\n${debian}")
endif()
axes_appstream_releases(c appstream)
set(expected [[
    <release version="1.1.0" date="2028-02-29">
      <description>
        <p>Fixed:</p>
        <ul>
          <li>The button "рисовать" draws the axes again after the window was made smaller than its picture, and <code>axes --help</code> &amp; &lt;stdin&gt; work.</li>
        </ul>
      </description>
    </release>
    <release version="1.0.0" date="2026-12-13">
      <description>
        <p>Added:</p>
        <ul>
          <li>A window.</li>
        </ul>
      </description>
    </release>]])
if(NOT appstream STREQUAL expected)
    failed("AppStream releases" "made\n${appstream}")
endif()

if(NOT failures STREQUAL "")
    message(FATAL_ERROR "changelog_test: cases failed:\n${failures}")
endif()
message(NOTICE "changelog_test: every case as expected")
