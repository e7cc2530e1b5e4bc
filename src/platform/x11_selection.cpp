// SPDX-FileCopyrightText: 2026 The PALIX developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The selection read of x11_selection.h, written against XCB: a connection
// and an input-only window of its own ask the owner to convert the
// selection into a property of that window (ICCCM), including the
// incremental transfer large data takes, and every wait for an answer polls
// the connection with what is left of the deadline.

#include "platform/x11_selection.h"

#include <QElapsedTimer>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Fetches a selection from its owner in the first wanted format that the owner both offers and
// delivers. ReadX11Selection connects, checks that there is an owner, asks for the TARGETS list,
// then converts and takes the wanted formats in turn, passing over refused ones. Each conversion
// lands in the same window property, so an accepted convert() has to be followed by its take()
// before the next. The waits for events share one clock, started before connecting, so time spent
// on an early step is gone for the later ones.
struct FreeReply
{
    void operator()(void *p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

class SelectionConnection
{
public:
    SelectionConnection(const QByteArray &display, int deadlineMs) : m_deadlineMs(deadlineMs)
    {
        m_clock.start();
        int screen = 0;
        m_c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screen);
        // xcb_connect returns an object even on failure, so the error has to be asked for; m_ok
        // then stays false and the destructor still releases the object.
        if (xcb_connection_has_error(m_c))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screen && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem)
            return;
        m_window = xcb_generate_id(m_c);
        // take() depends on these events: without them the pieces of an incremental transfer would
        // arrive unnoticed.
        const uint32_t events[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, it.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, events);
        m_property = atom("PALIX_SELECTION");
        m_incr = atom("INCR");
        m_ok = m_property != XCB_ATOM_NONE;
    }
    ~SelectionConnection()
    {
        // The window goes with the connection.
        if (m_c)
            xcb_disconnect(m_c);
    }
    SelectionConnection(const SelectionConnection &) = delete;
    SelectionConnection &operator=(const SelectionConnection &) = delete;

    bool ok() const { return m_ok; }

    xcb_atom_t atom(const QByteArray &name)
    {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(name.size()), name.constData()), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QList<QByteArray> namesOf(const QList<xcb_atom_t> &atoms)
    {
        QList<xcb_get_atom_name_cookie_t> cookies;
        for (xcb_atom_t a : atoms)
            cookies.append(xcb_get_atom_name(m_c, a));
        QList<QByteArray> names;
        // All requests are made before the first reply is awaited, so a long list does not cost a
        // round trip per name. A failed lookup adds an empty name, which keeps names[i] matching
        // atoms[i].
        for (const xcb_get_atom_name_cookie_t &cookie : cookies) {
            Reply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(m_c, cookie, nullptr));
            names.append(reply ? QByteArray(xcb_get_atom_name_name(reply.get()),
                                            xcb_get_atom_name_name_length(reply.get()))
                               : QByteArray());
        }
        return names;
    }

    bool hasOwner(xcb_atom_t selection)
    {
        Reply<xcb_get_selection_owner_reply_t> reply(
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, selection), nullptr));
        return reply && reply->owner != XCB_WINDOW_NONE;
    }

    // Asks the owner for the selection as `target`. False when the owner
    // did not answer before the deadline (*refused: it answered that it
    // cannot).
    bool convert(xcb_atom_t selection, xcb_atom_t target, bool *refused)
    {
        // Clears what an earlier conversion may have left, so that it cannot be taken for the new
        // answer.
        xcb_delete_property(m_c, m_window, m_property);
        xcb_convert_selection(m_c, m_window, selection, target, m_property, XCB_CURRENT_TIME);
        // xcb buffers requests, and the wait below does not send them; unflushed, the request
        // might never reach the owner.
        xcb_flush(m_c);
        bool answered = false;
        const bool inTime = waitFor([&](xcb_generic_event_t *event) {
            // The top bit marks an event sent by another client, as the owner's answer is; the
            // mask drops it before the types are compared.
            if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                return false;
            const auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(event);
            if (notify->requestor != m_window || notify->selection != selection)
                return false;
            *refused = notify->property == XCB_ATOM_NONE;
            answered = true;
            return true;
        });
        return inTime && answered;
    }

    // The converted data, followed through an incremental transfer. False
    // when the owner stopped sending before the deadline or the data grew
    // past maxBytes.
    bool take(QByteArray *data, xcb_atom_t *type, qsizetype maxBytes, bool *tooLarge)
    {
        *tooLarge = false;
        if (!readProperty(data, type, maxBytes, tooLarge))
            return false;
        if (*type != m_incr)
            return true;
        // The property was deleted by the read: the owner now sends piece
        // by piece, each a new value of the property, until an empty one.
        data->clear();
        xcb_flush(m_c);
        for (;;) {
            const bool inTime = waitFor([&](xcb_generic_event_t *event) {
                if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
                // Deleting the property raises this event too, with another state; only a new
                // value means that a piece is ready.
                return notify->window == m_window && notify->atom == m_property
                       && notify->state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!inTime)
                return false;
            QByteArray piece;
            // The limit covers the sum of the pieces: with maxBytes 100 and 60 bytes held, a piece
            // of 41 bytes fails as too large.
            if (!readProperty(&piece, type, maxBytes - data->size(), tooLarge))
                return false;
            xcb_flush(m_c);
            if (piece.isEmpty())
                return true;
            data->append(piece);
        }
    }

private:
    bool readProperty(QByteArray *data, xcb_atom_t *type, qsizetype maxBytes, bool *tooLarge)
    {
        data->clear();
        uint32_t offset = 0;
        for (;;) {
            // Deleted once read to its end, which is what tells an
            // incremental sender to go on.
            Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                m_c, xcb_get_property(m_c, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, offset, 1 << 18),
                nullptr));
            if (!reply)
                return false;
            *type = reply->type;
            const int length = xcb_get_property_value_length(reply.get());
            if (data->size() + length > maxBytes) {
                *tooLarge = true;
                return false;
            }
            data->append(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
            if (reply->bytes_after == 0 || length <= 0)
                return true;
            // Offsets count 4-byte units: a full step of 1 << 18 units brings 1048576 bytes and
            // moves the offset on by 262144.
            offset += uint32_t(length / 4);
        }
    }

    // Hands events to matches in the order they came and drops those it turns down. An incremental
    // transfer relies on this: the notice of the first property value, stored before the owner
    // answers, is dropped in convert() and so is not mistaken for a piece in take().
    template <class Matches> bool waitFor(Matches matches)
    {
        for (;;) {
            // Events read from the socket while a reply was awaited sit in xcb's own queue, where
            // poll() cannot see them, so the queue is emptied before sleeping.
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_c)) {
                const bool found = matches(event);
                std::free(event);
                if (found)
                    return true;
            }
            // On a broken connection poll() could return at once each time, and the loop would
            // spin until the deadline.
            if (xcb_connection_has_error(m_c))
                return false;
            // With a deadline of 2000 ms and 1400 ms gone since the constructor began, the sleep
            // lasts at most 600 ms.
            const qint64 left = m_deadlineMs - m_clock.elapsed();
            if (left <= 0)
                return false;
            pollfd wait{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&wait, 1, int(left));
        }
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_property = XCB_ATOM_NONE;
    xcb_atom_t m_incr = XCB_ATOM_NONE;
    bool m_ok = false;
    int m_deadlineMs;
    QElapsedTimer m_clock;
};

} // namespace

X11SelectionRead ReadX11Selection(const QByteArray &display, const QByteArray &selection,
                                  const QList<QByteArray> &wanted, int deadlineMs, qsizetype maxBytes)
{
    X11SelectionRead read;
    SelectionConnection x(display, deadlineMs);
    if (!x.ok())
        return read;
    read.reached = true;
    const xcb_atom_t selectionAtom = x.atom(selection);
    if (selectionAtom == XCB_ATOM_NONE || !x.hasOwner(selectionAtom))
        return read;

    bool refused = false;
    QByteArray targets;
    xcb_atom_t type = XCB_ATOM_NONE;
    if (!x.convert(selectionAtom, x.atom("TARGETS"), &refused)) {
        read.answered = false;
        return read;
    }
    bool tooLarge = false;
    if (refused)
        return read;
    if (!x.take(&targets, &type, 64 * 1024, &tooLarge)) {
        // An owner that sent too much did answer; one that fell silent did not.
        read.answered = tooLarge;
        return read;
    }
    QList<xcb_atom_t> atoms;
    // The list is read as 4-byte atoms and a shorter tail is ignored, so 10 bytes give two atoms.
    for (qsizetype i = 0; i + 4 <= targets.size(); i += 4) {
        xcb_atom_t a = 0;
        std::memcpy(&a, targets.constData() + i, 4);
        atoms.append(a);
    }
    read.offered = x.namesOf(atoms);

    for (const QByteArray &name : wanted) {
        const qsizetype at = read.offered.indexOf(name);
        if (at < 0)
            continue;
        if (!x.convert(selectionAtom, atoms[at], &refused)) {
            read.answered = false;
            return read;
        }
        // A refusal of an offered format only moves on to the next wanted name, while a missing
        // answer above ends the read.
        if (refused)
            continue;
        QByteArray data;
        if (!x.take(&data, &type, maxBytes, &tooLarge)) {
            // Too large, or stopped half way: nothing is taken.
            read.answered = tooLarge;
            return read;
        }
        read.type = name;
        read.data = data;
        return read;
    }
    // Reached when nothing wanted was offered or each such format was refused; offered still tells
    // the caller what there was.
    return read;
}
