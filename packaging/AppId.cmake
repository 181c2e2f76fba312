# The application id: names the desktop entry, the icon and the AppStream
# file, and is what the program reports as its desktop file name.
set(AXES_APP_ID "io.github.axes.Axes")
