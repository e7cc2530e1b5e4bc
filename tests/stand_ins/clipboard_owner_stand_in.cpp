// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A program that holds the X clipboard, for the tests of pasting from other
// programs. It takes the clipboard and prints "ready" once it owns it, then
// either answers as any program does (--offer TYPE FILE: the file's bytes
// as that MIME type, "text/plain" as text) or never answers at all
// (--stall: its event loop stops, as a hung program's does), until it is
// killed. --offer-incr TYPE FILE answers as GTK programs do for large data:
// piece by piece (the ICCCM's INCR transfer), 256 KB at a time.

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

#include <algorithm>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

// The INCR owner, on XCB alone: TARGETS at once, the data as INCR, then one
// piece each time the requestor deletes the property, and an empty piece
// to end.
int offerIncrementally(const QByteArray &type, const QByteArray &bytes)
{
    constexpr int Piece = 256 * 1024;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = atom(c, "CLIPBOARD");
    const xcb_atom_t targets = atom(c, "TARGETS");
    const xcb_atom_t incr = atom(c, "INCR");
    const xcb_atom_t target = atom(c, type.constData());
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    xcb_flush(c);
    std::printf("ready\n");
    std::fflush(stdout);
    xcb_window_t requestor = XCB_WINDOW_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;
    qsizetype sent = -1; // -1: no transfer under way
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const int kind = event->response_type & 0x7f;
        if (kind == XCB_SELECTION_REQUEST) {
            const auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
            xcb_selection_notify_event_t notify{};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.requestor = request->requestor;
            notify.selection = request->selection;
            notify.target = request->target;
            notify.time = request->time;
            notify.property = request->property;
            if (request->target == targets) {
                const xcb_atom_t offered[] = {targets, target};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, XCB_ATOM_ATOM, 32,
                                    2, offered);
            } else if (request->target == target) {
                // Told of the deletions from now on.
                const uint32_t events[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
                xcb_change_window_attributes(c, request->requestor, XCB_CW_EVENT_MASK, events);
                const uint32_t size = uint32_t(bytes.size());
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, incr, 32, 1, &size);
                requestor = request->requestor;
                property = request->property;
                sent = 0;
            } else {
                notify.property = XCB_ATOM_NONE;
            }
            xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
            xcb_flush(c);
        } else if (kind == XCB_PROPERTY_NOTIFY && sent >= 0) {
            const auto *change = reinterpret_cast<xcb_property_notify_event_t *>(event);
            if (change->window == requestor && change->atom == property && change->state == XCB_PROPERTY_DELETE) {
                const qsizetype length = std::min<qsizetype>(Piece, bytes.size() - sent);
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, target, 8, uint32_t(length),
                                    bytes.constData() + sent);
                sent = length > 0 ? sent + length : -1;
                xcb_flush(c);
            }
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i + 2 < argc; ++i) {
        if (std::strcmp(argv[i], "--offer-incr") == 0) {
            QFile file(QString::fromLocal8Bit(argv[i + 2]));
            if (!file.open(QIODevice::ReadOnly))
                return 2;
            return offerIncrementally(QByteArray(argv[i + 1]), file.readAll());
        }
    }
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool stall = args.contains(QStringLiteral("--stall"));
    const qsizetype offer = args.indexOf(QStringLiteral("--offer"));
    auto *data = new QMimeData;
    if (offer > 0 && offer + 2 < args.size()) {
        QFile file(args[offer + 2]);
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        const QByteArray bytes = file.readAll();
        if (args[offer + 1] == QLatin1String("text/plain"))
            data->setText(QString::fromUtf8(bytes));
        else
            data->setData(args[offer + 1], bytes);
    } else if (stall) {
        data->setText(QStringLiteral("never handed out"));
    } else {
        return 2;
    }
    QGuiApplication::clipboard()->setMimeData(data);
    QElapsedTimer clock;
    clock.start();
    while (!QGuiApplication::clipboard()->ownsClipboard() && clock.elapsed() < 5000)
        app.processEvents(QEventLoop::AllEvents, 50);
    if (!QGuiApplication::clipboard()->ownsClipboard())
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    if (stall) {
        // The clipboard stays ours, and no request is ever answered.
        for (;;)
            QThread::sleep(60);
    }
    return app.exec();
}
