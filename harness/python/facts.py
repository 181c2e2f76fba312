"""What the window Form1 must be, as its description gives it, written here
as numbers and words of its own: the tests and benchmarks compare the page
with these, never with what the program reads from its description, which
would agree with a wrong one. Places and sizes in CSS pixels; a control's
place is in the client area, a label's in the image."""

TITLE = "Form1"
FRAME_AT = (858, 117)  # the stored place of the frame's top-left corner
BORDER = 4
CAPTION_BAR = 19
CLIENT_OFFSET = (BORDER, BORDER + CAPTION_BAR)  # the border, and the caption bar below it
CLIENT_SIZE = (655, 417)
FRAME_SIZE = (663, 444)

IMAGE = (128, 40, 257, 185)
IMAGE_NAME = "Axes"
IMAGE_DESCRIPTION = (
    "The x, y and z axes of a coordinate system, drawn in red and labelled, "
    "once the draw button has been pressed."
)

EXIT, DRAW = "выход", "рисовать"
BUTTONS = {EXIT: (328, 360, 75, 25), DRAW: (248, 360, 75, 25)}  # in tab order
CLOSE_BOX = "Close"

# The picture under the identity view: the axes from the quarter point to
# their ends, and each label's cell with its top-left at its axis's end.
ORIGIN = (64, 46)
ENDS = {"x": (192, 92), "y": (128, 138), "z": (128, 92)}

ENDED = "axes has ended (exit code 0)."
