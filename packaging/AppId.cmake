# Who the program is and where its makers can be found.
#
# The application id names the desktop entry, the icon, the AppStream file
# and the Windows manifest's assembly, and is what the program reports as its
# desktop file name. A reverse-DNS id belongs under a domain one holds; the
# project holds none, so its id is under .invalid, the name reserved never to
# be anyone's (RFC 6761). It claims no one else's namespace and need not
# change when the project finds a home.
set(AXES_APP_ID "invalid.axes.Axes")

# What a release fills in; the packages leave out whatever is empty rather
# than point users at a made-up place.
set(AXES_HOMEPAGE "" CACHE STRING "The project's web page (https://...), for the packages and the installer")
set(AXES_SCREENSHOT_URL "" CACHE STRING "A screenshot of the window (https://...png), for software centres")
set(AXES_CONTACT "" CACHE STRING "The makers' e-mail address, for the packages and the installer")

# A Debian package must name its maintainer with an address. Without one,
# the address is under .invalid too: it reaches no one and pretends nothing.
if(AXES_CONTACT)
    set(AXES_MAINTAINER "The axes developers <${AXES_CONTACT}>")
else()
    set(AXES_MAINTAINER "The axes developers <nobody@axes.invalid>")
endif()
