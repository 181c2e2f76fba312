"""An Xvfb of a test's own, for a browser that needs a display."""

import os
import subprocess


def start_xvfb(screen):
    """(the Xvfb process, its DISPLAY) for a screen such as "1920x1080x24"."""
    read, write = os.pipe()
    process = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", screen, "-nolisten", "tcp"],
        pass_fds=(write,),
        stderr=subprocess.DEVNULL,
    )
    os.close(write)
    with os.fdopen(read) as display:
        number = display.readline().strip()
    if not number:
        process.terminate()
        process.wait()
        raise RuntimeError("Xvfb did not start")
    return process, ":" + number
