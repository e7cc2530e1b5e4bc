#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Generates the program's artwork into data/.

    /usr/bin/python3 tools/make_artwork.py [--data DIR] [--sheet PNG]

Needs Debian's python3-pil and adwaita-icon-theme (the 16 x 16 and 32 x 32
symbolic icons, licence in data/LICENSE.icons). Writes:
  data/toolsets/*.bmp   the fourteen default tool sets (24 x 22 cells on grey)
  data/images/*.png     the "no image" picture, trash, control and message icons
  data/sample/          the sample toolbar (definition file and strip)
With --sheet, also a contact sheet of everything at real size and enlarged.
The output is committed; the build does not run this program.
"""

import argparse
import os
import sys

from PIL import Image, ImageDraw, ImageFont

ICONS = "/usr/share/icons/Adwaita"
GREY = (192, 192, 192)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
DARK = (64, 64, 64)
SHADOW = (128, 128, 128)
RED = (200, 0, 0)
GREEN = (0, 128, 0)
BLUE = (0, 0, 160)
NAVY = (0, 32, 128)
BW, BH = 18, 17          # button image
CW, CH = 24, 22          # tool cell
OX, OY = 3, 2            # button image inside its cell

# A 3 x 5 pixel font for the key and number pictures.
FONT3 = {
    "0": ["111", "101", "101", "101", "111"],
    "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"],
    "3": ["111", "001", "011", "001", "111"],
    "4": ["101", "101", "111", "001", "001"],
    "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"],
    "7": ["111", "001", "001", "010", "010"],
    "8": ["111", "101", "111", "101", "111"],
    "9": ["111", "101", "111", "001", "111"],
    "F": ["111", "100", "110", "100", "100"],
    "A": ["010", "101", "111", "101", "101"],
    "+": ["000", "010", "111", "010", "000"],
    "-": ["000", "000", "111", "000", "000"],
    "x": ["000", "101", "010", "101", "000"],
}


def text3(draw, x, y, text, color, scale=1, yscale=None):
    """Draws text in the 3 x 5 font, each dot scale wide and yscale high."""
    yscale = yscale or scale
    cx = x
    for ch in text:
        glyph = FONT3[ch]
        for gy, row in enumerate(glyph):
            for gx, bit in enumerate(row):
                if bit == "1":
                    draw.rectangle([cx + gx * scale, y + gy * yscale,
                                    cx + (gx + 1) * scale - 1, y + (gy + 1) * yscale - 1],
                                   fill=color)
        cx += 4 * scale


def text3_width(text, scale=1):
    return len(text) * 4 * scale - scale


def find_icon(name, size=16):
    for folder in sorted(os.listdir(os.path.join(ICONS, f"{size}x{size}"))):
        path = os.path.join(ICONS, f"{size}x{size}", folder, name + "-symbolic.symbolic.png")
        if os.path.exists(path):
            return path
    raise SystemExit(f"icon {name} not found at {size}px")


def symbolic(name, color, size=16):
    """A symbolic icon, recoloured, as an RGBA image cropped to its content."""
    icon = Image.open(find_icon(name, size)).convert("RGBA")
    alpha = icon.split()[3]
    solid = Image.new("RGBA", icon.size, color + (255,))
    solid.putalpha(alpha)
    return solid.crop(alpha.getbbox())


def centred(img, canvas, w, h, dx=0, dy=0):
    x = (w - img.width) // 2 + dx
    y = (h - img.height) // 2 + dy
    canvas.alpha_composite(img, (x, y))


def button_face():
    return Image.new("RGBA", (BW, BH), GREY + (255,))


def icon_button(name, color):
    face = button_face()
    centred(symbolic(name, color), face, BW, BH)
    return face


def draw_button(fn):
    face = button_face()
    fn(ImageDraw.Draw(face))
    return face


# --- hand-drawn button pictures ------------------------------------------------

def keycap(label):
    def fn(d):
        d.rounded_rectangle([0, 0, 17, 16], radius=2, fill=WHITE, outline=DARK)
        d.line([2, 15, 15, 15], fill=SHADOW)
        d.line([16, 2, 16, 14], fill=SHADOW)
        # Tall narrow letters, so that "F32" fits as well as "F1".
        x = (17 - text3_width(label)) // 2
        text3(d, x, 3, "F", NAVY, 1, 2)
        text3(d, x + 4, 3, label[1:], BLACK, 1, 2)
    return draw_button(fn)


def blank(number):
    def fn(d):
        d.rectangle([1, 1, 16, 15], fill=(224, 224, 224))
        for x in range(1, 17, 2):
            d.point([(x, 1), (x + 1, 15)], fill=SHADOW)
        for y in range(1, 16, 2):
            d.point([(1, y), (16, y + 1)], fill=SHADOW)
        label = str(number)
        w = text3_width(label, 2)
        text3(d, (18 - w) // 2 + 1, 4, label, (0, 64, 128), 2)
    return draw_button(fn)


def page(landscape=False):
    """The outline of a page, returned with its inner box."""
    def outline(d):
        if landscape:
            box = [1, 3, 16, 13]
        else:
            box = [3, 0, 14, 16]
        d.rectangle(box, fill=WHITE, outline=BLACK)
        return box
    return outline


def doc_format(kind):
    def fn(d):
        if kind == "landscape":
            x0, y0, x1, y1 = page(True)(d)
            for y in range(y0 + 3, y1 - 1, 2):
                d.line([x0 + 3, y, x1 - 3, y], fill=NAVY)
            return
        x0, y0, x1, y1 = page()(d)
        if kind == "portrait":
            for y in range(y0 + 3, y1 - 1, 2):
                d.line([x0 + 2, y, x1 - 2, y], fill=NAVY)
        elif kind == "margins":
            d.rectangle([x0 + 2, y0 + 2, x1 - 2, y1 - 2], outline=RED)
            for y in range(y0 + 4, y1 - 3, 2):
                d.line([x0 + 4, y, x1 - 4, y], fill=NAVY)
        elif kind == "columns":
            for y in range(y0 + 2, y1 - 1, 2):
                d.line([x0 + 2, y, x0 + 4, y], fill=NAVY)
                d.line([x1 - 4, y, x1 - 2, y], fill=NAVY)
        elif kind == "header":
            d.rectangle([x0 + 1, y0 + 1, x1 - 1, y0 + 3], fill=(96, 160, 255))
            d.rectangle([x0 + 1, y1 - 3, x1 - 1, y1 - 1], fill=(96, 160, 255))
            for y in range(y0 + 6, y1 - 4, 2):
                d.line([x0 + 2, y, x1 - 2, y], fill=NAVY)
        elif kind == "numbers":
            for y in range(y0 + 2, y1 - 6, 2):
                d.line([x0 + 2, y, x1 - 2, y], fill=NAVY)
            text3(d, (x0 + x1) // 2 - 1, y1 - 6, "1", RED)
        elif kind == "break":
            for y in range(y0 + 2, y0 + 7, 2):
                d.line([x0 + 2, y, x1 - 2, y], fill=NAVY)
            for x in range(0, 18, 2):
                d.point((x, 8), fill=RED)
            for y in range(y0 + 11, y1, 2):
                d.line([x0 + 2, y, x1 - 2, y], fill=NAVY)
    return draw_button(fn)


def script_text(sub):
    def fn(d):
        text3(d, 2, 5, "x", BLACK, 2)
        text3(d, 11, 11 if sub else 1, "2", BLUE)
    return draw_button(fn)


def font_size(grow):
    def fn(d):
        text3(d, 1, 3, "A", BLACK, 2)
        text3(d, 9, 3, "+" if grow else "-", RED, 2)
    return draw_button(fn)


def highlight():
    def fn(d):
        d.rectangle([1, 9, 16, 14], fill=(255, 255, 0))
        text3(d, 3, 3, "A", BLACK, 2)
    return draw_button(fn)


def word_count():
    def fn(d):
        d.rectangle([3, 0, 14, 16], fill=WHITE, outline=BLACK)
        text3(d, 4, 6, "123", RED)
    return draw_button(fn)


def ruler():
    def fn(d):
        d.rectangle([0, 5, 17, 11], fill=(255, 240, 160), outline=BLACK)
        for x in range(2, 17, 2):
            d.line([x, 6, x, 7 if x % 4 else 9], fill=BLACK)
    return draw_button(fn)


# --- the tool sets -------------------------------------------------------------

def icons(names, color):
    return [icon_button(n, color) for n in names]


PURPLE = (96, 0, 128)
TEAL = (0, 96, 96)
WPBLUE = (0, 48, 128)

TOOL_SETS = [
    ("companion.bmp", 32, lambda: icons([
        "audio-x-generic", "video-x-generic", "image-x-generic", "camera-photo", "camera-video",
        "audio-speakers", "audio-headphones", "audio-input-microphone", "media-optical-cd-audio",
        "media-flash", "media-tape", "multimedia-player", "tv", "display-projector",
        "audio-card", "input-mouse", "input-gaming", "media-playlist-repeat",
        "media-playlist-shuffle", "media-playlist-consecutive", "x-office-calendar",
        "x-office-address-book", "alarm", "mail-unread", "phone", "printer", "scanner",
        "web-browser", "utilities-terminal", "accessories-calculator", "accessories-text-editor",
        "system-file-manager"], PURPLE)),
    ("screen.bmp", 32, lambda: icons([
        "video-display", "view-fullscreen", "view-restore", "window-new", "window-close",
        "window-maximize", "window-minimize", "focus-windows", "zoom-in", "zoom-out",
        "zoom-fit-best", "zoom-original", "display-brightness", "view-refresh", "view-grid",
        "view-app-grid", "view-dual", "view-paged", "view-continuous", "sidebar-show",
        "sidebar-show-right", "view-conceal", "view-reveal", "view-pin", "applets-screenshooter",
        "go-up", "go-down", "go-previous", "go-next", "go-top", "go-bottom", "go-home"], NAVY)),
    ("screenmod.bmp", 32, lambda: icons([
        "object-rotate-left", "object-rotate-right", "object-flip-horizontal",
        "object-flip-vertical", "color-select", "preferences-color",
        "preferences-desktop-wallpaper", "preferences-desktop-appearance",
        "preferences-desktop-font", "preferences-desktop-screensaver",
        "preferences-desktop-display", "night-light", "keyboard-brightness",
        "orientation-landscape", "orientation-portrait-left", "orientation-portrait-right",
        "orientation-landscape-inverse", "edit-select", "selection-mode", "object-select",
        "view-mirror", "format-text-direction", "view-sort-ascending", "view-sort-descending",
        "zoom-in", "zoom-out", "list-add", "list-remove", "edit-clear",
        "x-office-drawing", "applications-graphics", "video-joined-displays"], TEAL)),
    ("expansion.bmp", 32, lambda: [blank(i + 1) for i in range(32)]),
    ("fkeys.bmp", 32, lambda: [keycap(f"F{i + 1}") for i in range(32)]),
    ("primary.bmp", 12, lambda: icons([
        "document-new", "document-open", "document-save", "document-print", "edit-cut",
        "edit-copy", "edit-paste", "edit-undo", "edit-find", "help-browser", "go-home",
        "application-exit"], BLACK)),
    ("recorder.bmp", 11, lambda: icons(["media-skip-backward", "media-seek-backward"], BLACK)
        + icons(["media-playback-start"], GREEN)
        + icons(["media-playback-pause", "media-playback-stop"], BLACK)
        + icons(["media-record"], (220, 0, 0))
        + icons(["media-seek-forward", "media-skip-forward", "media-eject",
                 "audio-volume-high", "audio-volume-muted"], BLACK)),
    ("wpdocfmt.bmp", 7, lambda: [doc_format(k) for k in (
        "portrait", "landscape", "margins", "columns", "header", "numbers")]
        + icons(["document-page-setup"], WPBLUE)),
    ("wpedit.bmp", 10, lambda: icons([
        "edit-undo", "edit-redo", "edit-cut", "edit-copy", "edit-paste", "edit-delete",
        "edit-select-all", "edit-find", "edit-find-replace", "go-jump"], WPBLUE)),
    ("wpfile.bmp", 16, lambda: icons([
        "document-new", "document-open", "document-open-recent", "document-save",
        "document-save-as", "document-revert", "document-print", "document-print-preview",
        "document-page-setup", "document-properties", "document-send", "mail-message-new",
        "folder-new", "folder", "window-close", "application-exit"], WPBLUE)),
    ("wpformat.bmp", 24, lambda: icons([
        "format-text-bold", "format-text-italic", "format-text-underline",
        "format-text-strikethrough", "format-justify-left", "format-justify-center",
        "format-justify-right", "format-justify-fill", "format-indent-more",
        "format-indent-less", "view-list-bullet", "view-list-ordered", "font-select",
        "preferences-color", "format-text-direction-ltr", "format-text-direction-rtl",
        "format-text-plaintext", "format-text-rich", "edit-clear-all"], WPBLUE)
        + [script_text(False), script_text(True), font_size(True), font_size(False), highlight()]),
    ("wpinsert.bmp", 16, lambda: icons([
        "insert-image", "insert-link", "insert-object", "insert-text", "x-office-calendar",
        "alarm", "x-office-spreadsheet", "accessories-character-map", "mail-attachment",
        "x-office-presentation", "bookmark-new", "chat-message-new", "audio-x-generic",
        "video-x-generic", "star-new"], WPBLUE) + [doc_format("break")]),
    ("wptools.bmp", 26, lambda: icons([
        "tools-check-spelling", "accessories-dictionary", "system-run", "preferences-system",
        "preferences-desktop-locale", "error-correct", "document-edit", "view-dual",
        "changes-prevent", "changes-allow", "mail-send", "x-office-address-book",
        "accessories-calculator", "view-sort-ascending", "x-office-document",
        "preferences-desktop-keyboard-shortcuts", "preferences-other", "system-search",
        "emblem-system", "input-keyboard", "accessories-character-map",
        "emblem-synchronizing", "applications-utilities", "utilities-terminal",
        "font-x-generic"], WPBLUE) + [word_count()]),
    ("wpview.bmp", 32, lambda: icons([
        "view-paged", "view-continuous", "view-dual", "view-list", "view-grid", "view-fullscreen",
        "view-restore", "zoom-in", "zoom-out", "zoom-fit-best", "zoom-original", "sidebar-show",
        "sidebar-show-right", "view-more", "view-more-horizontal", "open-menu", "view-conceal",
        "view-reveal", "view-app-grid", "view-refresh", "x-office-document",
        "x-office-presentation", "x-office-spreadsheet", "text-x-generic", "go-first",
        "go-last", "go-previous", "go-next", "go-top", "go-bottom", "media-view-subtitles"],
        WPBLUE) + [ruler()]),
]


def tool_strip(buttons):
    strip = Image.new("RGB", (CW * len(buttons), CH), GREY)
    for k, b in enumerate(buttons):
        strip.paste(b.convert("RGB"), (CW * k + OX, CH * 0 + OY))
    return strip


# --- 32 x 32 pictures (drawn at 4x and reduced, for smooth edges) -------------

S = 4


def big():
    return Image.new("RGBA", (32 * S, 32 * S), (0, 0, 0, 0))


def reduce(img):
    return img.resize((32, 32), Image.LANCZOS)


def font(size):
    return ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", size)


def bubble(mark):
    img = big()
    d = ImageDraw.Draw(img)
    d.ellipse([2 * S, 2 * S, 30 * S, 24 * S], fill=WHITE, outline=(40, 40, 40), width=S)
    d.polygon([(8 * S, 20 * S), (6 * S, 30 * S), (15 * S, 23 * S)], fill=WHITE)
    d.line([(8 * S, 21 * S), (6 * S, 30 * S), (15 * S, 23.5 * S)], fill=(40, 40, 40), width=S)
    f = font(18 * S)
    box = d.textbbox((0, 0), mark, font=f)
    w, h = box[2] - box[0], box[3] - box[1]
    d.text((16 * S - w / 2 - box[0], 13 * S - h / 2 - box[1]), mark, font=f, fill=(0, 0, 200))
    return reduce(img)


def stop_icon():
    img = big()
    d = ImageDraw.Draw(img)
    d.ellipse([1 * S, 1 * S, 31 * S, 31 * S], fill=(210, 0, 0), outline=(120, 0, 0), width=S)
    d.line([(10 * S, 10 * S), (22 * S, 22 * S)], fill=WHITE, width=4 * S)
    d.line([(22 * S, 10 * S), (10 * S, 22 * S)], fill=WHITE, width=4 * S)
    return reduce(img)


def exclamation_icon():
    img = big()
    d = ImageDraw.Draw(img)
    d.polygon([(16 * S, 1 * S), (31 * S, 29 * S), (1 * S, 29 * S)], fill=(255, 215, 0),
              outline=BLACK)
    d.line([(16 * S, 1 * S), (31 * S, 29 * S), (1 * S, 29 * S), (16 * S, 1 * S)], fill=BLACK,
           width=S, joint="curve")
    d.rounded_rectangle([14.5 * S, 9 * S, 17.5 * S, 21 * S], radius=S, fill=BLACK)
    d.ellipse([14.5 * S, 23 * S, 17.5 * S, 26 * S], fill=BLACK)
    return reduce(img)


def trash(state):
    img = big()
    d = ImageDraw.Draw(img)
    body = (150, 150, 160)
    edge = (60, 60, 70)
    d.polygon([(8 * S, 11 * S), (24 * S, 11 * S), (22 * S, 30 * S), (10 * S, 30 * S)],
              fill=body, outline=edge)
    for x in (12, 16, 20):
        d.line([(x * S, 14 * S), (x * S, 27 * S)], fill=edge, width=S)
    if state == "open":
        d.polygon([(5 * S, 9 * S), (9 * S, 1 * S), (12 * S, 2 * S), (8 * S, 10 * S)],
                  fill=body, outline=edge)
        d.rectangle([8 * S, 9 * S, 24 * S, 11 * S], fill=(40, 40, 40))
    else:
        d.rectangle([6 * S, 7 * S, 26 * S, 10 * S], fill=body, outline=edge)
        d.rectangle([13 * S, 4 * S, 19 * S, 7 * S], outline=edge, width=S)
    if state == "fire":
        flames = [((16, 2), (9, 12), (23, 12)), ((10, 5), (6, 13), (14, 13)),
                  ((22, 4), (18, 13), (26, 13))]
        for tip, l, r in flames:
            d.polygon([(tip[0] * S, tip[1] * S), (r[0] * S, r[1] * S), (l[0] * S, l[1] * S)],
                      fill=(255, 120, 0))
        for tip, l, r in flames:
            d.polygon([(tip[0] * S, (tip[1] + 4) * S), ((r[0] - 2) * S, r[1] * S),
                       ((l[0] + 2) * S, l[1] * S)], fill=(255, 230, 0))
    return reduce(img)


def symbolic32(name, color):
    img = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    centred(symbolic(name, color, 32), img, 32, 32)
    return img


def default_image():
    cell = Image.new("RGB", (CW, CH), GREY)
    d = ImageDraw.Draw(cell)
    d.rectangle([OX, OY, OX + BW - 1, OY + BH - 1], fill=WHITE, outline=SHADOW)
    d.line([(OX + 4, OY + 4), (OX + BW - 5, OY + BH - 5)], fill=RED, width=2)
    d.line([(OX + BW - 5, OY + 4), (OX + 4, OY + BH - 5)], fill=RED, width=2)
    return cell


# --- the sample toolbar --------------------------------------------------------

SAMPLE = [
    ("primary.bmp", 0, "1,H=/NEW,New,Starts a new document"),
    ("primary.bmp", 1, "1,H=/OPEN,Open,Opens a document"),
    ("primary.bmp", 2, "1,H=/SAVE,Save,Saves the document"),
    ("primary.bmp", 3, "1,H=/PRINT,Print,Prints the document"),
    ("companion.bmp", 29, "2,W=gtk-launch org.gnome.Calculator.desktop,Calculator,Starts the calculator"),
    ("companion.bmp", 31, "2,W=xdg-open .,Files,Opens the file manager"),
    ("companion.bmp", 5, "3,S=zulintro.wav,Sound,Plays the introduction sound"),
    ("companion.bmp", 1, "3,V=wndsurf1.wav,Video,Plays the video"),
    ("companion.bmp", 2, "3,I=pellow.dib,Picture,Shows the picture"),
    ("screen.bmp", 22, "4,m=Operator Information,Note,Shows a message to the operator"),
    ("primary.bmp", 9, "4,q=Ready to continue?,Question,Asks the operator"),
    ("screen.bmp", 28, "5,T=HIDE,Hide toolbar,Hides the toolbar"),
]


def write_sample(out, strips):
    images = []
    for bitmap, k, _ in SAMPLE:
        cell = strips[bitmap].crop((CW * k, 0, CW * k + CW, CH))
        images.append(cell.crop((OX, OY, OX + BW, OY + BH)))
    strip = Image.new("RGB", (BW * len(images) + 1, 23), WHITE)
    for i, img in enumerate(images):
        strip.paste(img, (BW * i, 0))
    strip.save(os.path.join(out, "sample.bmp"))
    lines = ["[TOOLBAR]", f"NUM={len(SAMPLE)}", "DESC=Sample toolbar", "VISIBLE=-1", "HELP=-1"]
    lines += [f"{i}={d}" for i, (_, _, d) in enumerate(SAMPLE)]
    with open(os.path.join(out, "sample.def"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
    return strip


def contact_sheet(path, strips, images, sample):
    scale = 3
    rows = []
    label_font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12)
    for name, strip in strips.items():
        rows.append((name, strip))
    rows.append(("sample toolbar", sample))
    pics = Image.new("RGB", (40 * len(images), 34), (255, 255, 128))
    for i, img in enumerate(images.values()):
        pics.paste(img, (40 * i + 1, 1), img if img.mode == "RGBA" else None)
    rows.append(("pictures", pics))
    width = max(r[1].width for r in rows) * scale + 20
    height = sum(r[1].height * (scale + 1) + 24 for r in rows) + 10
    sheet = Image.new("RGB", (width, height), (255, 255, 255))
    d = ImageDraw.Draw(sheet)
    y = 5
    for name, img in rows:
        d.text((10, y), name, fill=BLACK, font=label_font)
        y += 16
        sheet.paste(img.convert("RGB"), (10, y))
        y += img.height + 4
        sheet.paste(img.convert("RGB").resize((img.width * scale, img.height * scale),
                                              Image.NEAREST), (10, y))
        y += img.height * scale + 4
    sheet.save(path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--data", default=os.path.join(here, "..", "data"))
    parser.add_argument("--sheet")
    args = parser.parse_args()
    data = args.data
    for sub in ("toolsets", "images", "sample"):
        os.makedirs(os.path.join(data, sub), exist_ok=True)

    strips = {}
    for name, count, make in TOOL_SETS:
        buttons = make()
        if len(buttons) != count:
            sys.exit(f"{name}: {len(buttons)} pictures for {count} tools")
        strips[name] = tool_strip(buttons)
        strips[name].save(os.path.join(data, "toolsets", name))

    images = {
        "default.bmp": default_image(),
        "trash.png": trash("closed"),
        "trash-open.png": trash("open"),
        "trash-fire.png": trash("fire"),
        "exit.png": symbolic32("application-exit", (160, 0, 0)),
        "paint.png": symbolic32("applications-graphics", (0, 64, 160)),
        "sound.png": symbolic32("audio-volume-high", (0, 96, 0)),
        "get-image.png": symbolic32("insert-image", (0, 64, 160)),
        "show-option.png": symbolic32("view-reveal", (0, 64, 160)),
        "help-option.png": symbolic32("help-browser", (0, 64, 160)),
        "icon-stop.png": stop_icon(),
        "icon-question.png": bubble("?"),
        "icon-exclamation.png": exclamation_icon(),
        "icon-information.png": bubble("i"),
    }
    for name, img in images.items():
        img.save(os.path.join(data, "images", name))

    sample = write_sample(os.path.join(data, "sample"), strips)
    if args.sheet:
        contact_sheet(args.sheet, strips, images, sample)


if __name__ == "__main__":
    main()
