"""A chart of known colors at known places on an X display, in device pixels: blocks of solid
color and stripes one pixel wide, in a window that the window manager leaves where it is put.

Run as a program, it shows the chart at the given place until it is ended, and prints "shown"
once the chart is on the screen; with "patch X Y RRGGBB", it shows a square of that color centred
on that pixel instead; with "text X Y RRGGBB RRGGBB PIXELS", a word in the first color on the
second, anti-aliased in grayscale, at that pixel size, its top left corner at that pixel; with
"heading X Y", a page's top: white bold text on a band of gradient, above a paragraph with a link;
with "image X Y PATH WIDTH HEIGHT", the top left of a picture, at most that size, printing "grabbed"
and "released" as the pointer over it is grabbed and let go.
"""

import sys

LEFT, TOP = 10, 10
BLOCK = 60
BLOCKS = ((0x33, 0x66, 0x99), (0x6A, 0xC8, 0x25), (0xE4, 0xDA, 0xB6))
STRIPES = ((0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0x10, 0x20, 0xF0))
WIDTH, HEIGHT = BLOCK * len(BLOCKS), BLOCK * 2


def color_at(x, y):
    """The chart's color at a screen pixel, or None outside it."""
    x, y = x - LEFT, y - TOP
    if not (0 <= x < WIDTH and 0 <= y < HEIGHT):
        return None
    return BLOCKS[x // BLOCK] if y < BLOCK else STRIPES[x % len(STRIPES)]


def block_centre(index):
    return LEFT + index * BLOCK + BLOCK // 2, TOP + BLOCK // 2


def stripe(x_offset):
    """A point of the stripes' band, x_offset device pixels from its left end."""
    return LEFT + x_offset, TOP + BLOCK + BLOCK // 2


PATCH = 20


TEXT_WIDTH, TEXT_HEIGHT = 260, 90


def text_image(text_rgb, background_rgb, pixels):
    """A word drawn as a browser draws it on a screen of scale 1: grayscale anti-aliasing."""
    from PIL import Image, ImageDraw, ImageFont
    image = Image.new("RGB", (TEXT_WIDTH, TEXT_HEIGHT), background_rgb)
    font = ImageFont.truetype(
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", pixels)
    ImageDraw.Draw(image).text((10, 10), "Readable", fill=text_rgb, font=font)
    return image


HEADING_WIDTH, HEADING_HEIGHT = 420, 110
# The band's gradient, left to right, and the colors of the texts.
GRADIENT = ((0x0D, 0x6E, 0xFD), (0x9E, 0xC5, 0xFE))
PARAGRAPH, LINK = (0x21, 0x25, 0x29), (0x0D, 0x6E, 0xFD)


def heading_image():
    """White bold 16-pixel text on a band of gradient, and a paragraph with a link below."""
    from PIL import Image, ImageDraw, ImageFont
    image = Image.new("RGB", (HEADING_WIDTH, HEADING_HEIGHT), (0xFF, 0xFF, 0xFF))
    draw = ImageDraw.Draw(image)
    for x in range(HEADING_WIDTH):
        share = x / (HEADING_WIDTH - 1)
        draw.line([(x, 0), (x, 49)], fill=tuple(
            round(a + (b - a) * share) for a, b in zip(*GRADIENT)))
    fonts = "/usr/share/fonts/truetype/liberation2/"
    bold = ImageFont.truetype(fonts + "LiberationSans-Bold.ttf", 16)
    regular = ImageFont.truetype(fonts + "LiberationSans-Regular.ttf", 16)
    draw.text((12, 17), "Start your free trial today", fill=(0xFF, 0xFF, 0xFF), font=bold)
    x = 12
    for words, color in (("Read the ", PARAGRAPH), ("pricing guide", LINK),
                         (" before you begin.", PARAGRAPH)):
        draw.text((x, 70), words, fill=color, font=regular)
        x += draw.textlength(words, font=regular)
    return image


def cropped(path, width, height):
    """The top left of a picture, at most width by height pixels."""
    from PIL import Image
    image = Image.open(path).convert("RGB")
    return image.crop((0, 0, min(width, image.width), min(height, image.height)))


def show(patch=None, text=None, heading=None, picture=None):
    from Xlib import X, display

    connection = display.Display()
    screen = connection.screen()
    if text or heading or picture:
        if text:
            x, y, text_rgb, background_rgb, pixels = text
            image = text_image(text_rgb, background_rgb, pixels)
        elif heading:
            x, y = heading
            image = heading_image()
        else:
            x, y, path, width, height = picture
            image = cropped(path, width, height)
        place = (x, y, *image.size)
        # Sent as 32-bit pixels, blue first, as a 24-bit X screen takes them.
        data = bytes(channel for r, g, b in image.getdata() for channel in (b, g, r, 0))
    elif patch:
        x, y, rgb = patch
        place = (x - PATCH // 2, y - PATCH // 2, PATCH, PATCH)
    else:
        place = (LEFT, TOP, WIDTH, HEIGHT)
    # A picture tells when the pointer over it is grabbed and let go, as a check takes it.
    crossing = X.EnterWindowMask | X.LeaveWindowMask if picture else 0
    window = screen.root.create_window(
        *place, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
        override_redirect=True, event_mask=X.ExposureMask | crossing)
    gc = window.create_gc()

    def pixel(rgb):
        return (rgb[0] << 16) | (rgb[1] << 8) | rgb[2]

    def paint():
        if text or heading or picture:
            # In bands of rows, each within the size of one X request.
            stride = place[2] * 4
            rows = max(1, 200_000 // stride)
            for y in range(0, place[3], rows):
                band = min(rows, place[3] - y)
                window.put_image(gc, 0, y, place[2], band, X.ZPixmap, screen.root_depth, 0,
                                 data[y * stride:(y + band) * stride])
            return
        if patch:
            gc.change(foreground=pixel(patch[2]))
            window.fill_rectangle(gc, 0, 0, PATCH, PATCH)
            return
        for index, rgb in enumerate(BLOCKS):
            gc.change(foreground=pixel(rgb))
            window.fill_rectangle(gc, index * BLOCK, 0, BLOCK, BLOCK)
        for x in range(WIDTH):
            gc.change(foreground=pixel(STRIPES[x % len(STRIPES)]))
            window.fill_rectangle(gc, x, BLOCK, 1, BLOCK)

    window.map()
    shown = False
    while True:
        event = connection.next_event()
        if event.type == X.Expose and event.count == 0:
            paint()
            connection.sync()
            if not shown:
                print("shown", flush=True)
                shown = True
        elif event.type == X.LeaveNotify and event.mode == X.NotifyGrab:
            print("grabbed", flush=True)
        elif event.type == X.EnterNotify and event.mode == X.NotifyUngrab:
            print("released", flush=True)


def rgb_of(code):
    return tuple(int(code[i:i + 2], 16) for i in (0, 2, 4))


if __name__ == "__main__":
    if len(sys.argv) == 7 and sys.argv[1] == "text":
        sys.exit(show(text=(int(sys.argv[2]), int(sys.argv[3]), rgb_of(sys.argv[4]),
                            rgb_of(sys.argv[5]), int(sys.argv[6]))))
    if len(sys.argv) == 7 and sys.argv[1] == "image":
        sys.exit(show(picture=(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], int(sys.argv[5]),
                               int(sys.argv[6]))))
    if len(sys.argv) == 4 and sys.argv[1] == "heading":
        sys.exit(show(heading=(int(sys.argv[2]), int(sys.argv[3]))))
    if len(sys.argv) == 5 and sys.argv[1] == "patch":
        code = sys.argv[4]
        sys.exit(show((int(sys.argv[2]), int(sys.argv[3]),
                       tuple(int(code[i:i + 2], 16) for i in (0, 2, 4)))))
    sys.exit(show())
