# cpack -G DEB: a Debian package of the installed tree, its dependencies found from the
# programs' shared libraries.
set(CPACK_PACKAGE_NAME tamblo)
set(CPACK_PACKAGE_VENDOR "The tamblo developers")
set(CPACK_PACKAGE_CONTACT "${TAMBLO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "moves samples between an FZ-1 sampler and a computer")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tamblo)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAMBLO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tamblo.github.io/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs a Qt platform plugin, which no program links to.
if(TAMBLO_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "jackd2")
# The extended description (cpack puts the synopsis above it, indents it and marks empty lines).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "tamblo receives sample data from an FZ-1 sampler and sends it back, over
MIDI System Exclusive messages through any MIDI interface of the ALSA
sequencer or of a JACK server.

It gets a full dump, a voice, a bank or an effect from the sampler into a
dump file (.fzf, .fzv, .fzb, .fze), or a voice into a 16-bit mono WAV file,
and sends a dump file, or a mono 8- or 16-bit WAV file as a voice, back to
the sampler. It describes dump files and WAV files and converts between
them.

It has a small window and a command line, and a simulated sampler, built in
and as the fz1-sim program on JACK MIDI ports, to try it all without one.")

include(CPack)
