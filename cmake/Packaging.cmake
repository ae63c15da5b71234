# `make package`: a Debian package of the program, the stand-in service and
# their desktop files, built by CPack from the install rules.
include(GNUInstallDirs)

set(VELLUNO_PACKAGE_MAINTAINER "Velluno maintainers <velluno@users.noreply.github.com>"
    CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")
set(VELLUNO_HOMEPAGE "https://github.com/velluno/velluno")
find_program(GZIP gzip REQUIRED)

# Debian's changelog and copyright files, which every package carries.
configure_file(resources/debian/changelog.in debian/changelog @ONLY)
add_custom_command(OUTPUT debian/changelog.gz
    COMMAND "${GZIP}" --best --no-name --force --keep debian/changelog
    DEPENDS "${PROJECT_BINARY_DIR}/debian/changelog"
    VERBATIM)
add_custom_target(velluno_changelog ALL DEPENDS debian/changelog.gz)
install(FILES resources/debian/copyright "${PROJECT_BINARY_DIR}/debian/changelog.gz"
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velluno)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Velluno developers")
set(CPACK_PACKAGE_CONTACT "${VELLUNO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop tool for a social karaoke service")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Velluno looks up a singer of a social karaoke service by the address of the\n"
    "singer's homepage and shows the profile card, the avatar and the published\n"
    "songs, eight at a time. A click on a song shows its introduction, cover and\n"
    "listeners' comments; the recording plays inside the program, opens in the\n"
    "web browser or is saved to a file, and the song's play count can be followed\n"
    "once a second.\n"
    "\n"
    "The package also holds velluno-demo-service, a stand-in for the karaoke\n"
    "service on this machine, to try the program without the real service.")
# Debian packages install under /usr, whatever prefix the build tree has.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELLUNO_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them:
# - libqt6svg6: the SVG reader for the window icon;
# - gstreamer1.0-plugins-base: the player's pipeline, Ogg and Vorbis;
# - gstreamer1.0-plugins-good: the http(s) source, MP4 and WAV readers, the
#   MP3 decoder and the PulseAudio sink;
# - gstreamer1.0-libav: the AAC decoder for .m4a recordings and the sound of
#   MP4 videos (and their H.264 pictures), which no other Debian package has;
# - glib-networking: TLS for the http source, so https recordings play, with
#   the certificates the system trusts;
# - qt6-translations-l10n: Qt's Chinese translations, so that Qt's own buttons
#   and menus (the notice's OK, the text boxes' right-click menu) speak as the
#   windows do.
# Named as well though dpkg-shlibdeps finds them: Qt Charts, which draws the
# play count's chart while polling; GStreamer's core library, which the
# program calls itself to tell the player's web source its proxy.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6svg6, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav, glib-networking, qt6-translations-l10n, libqt6charts6, libgstreamer1.0-0")
# Chinese captions need a font that has them; the browser button and
# 打开所在文件夹 (the saved recording's folder) need xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, xdg-utils, qt6-qpa-plugins")

include(CPack)
