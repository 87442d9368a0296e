/*
 * Reads note messages from an ALSA sequencer port on a thread of its own and hands them to a
 * callback as packed short messages. open creates the client and its writable port, picks the
 * source and connects it, and only then starts the reader. The reader polls the sequencer's
 * descriptors together with an eventfd. close writes to that eventfd, joins the thread and only
 * then closes the sequencer.
 */
#include "platform/midiin/alsa_midi_input.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace cantivo::midiin {

namespace {

// Matches the name open gives its own client, so no client under that name is picked as the
// source.
bool isOurs(const char* name)
{
    return std::strcmp(name, "Cantivo") == 0;
}

// The first readable, subscribable port of another client that is neither System nor Midi Through.
bool findKeyboard(snd_seq_t* seq, snd_seq_addr_t& out)
{
    const int self = snd_seq_client_id(seq);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // Starting from -1 makes the first query return the lowest client; ports below are walked the
    // same way.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        const char* name = snd_seq_client_info_get_name(client);
        if (id == self || id == SND_SEQ_CLIENT_SYSTEM || std::strcmp(name, "Midi Through") == 0 || isOurs(name))
            continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            const unsigned wanted = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
            if ((caps & wanted) == wanted) {
                out.client = static_cast<unsigned char>(id);
                out.port = static_cast<unsigned char>(snd_seq_port_info_get_port(port));
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool AlsaMidiInput::open(Callback callback, std::string& error)
{
    // Already open: returns true and keeps the earlier callback; the new one is dropped.
    if (seq_)
        return true;
    snd_seq_t* seq = nullptr;
    // Non-blocking, so the reader can drain the pending events and stop when none are left.
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
        error = "no ALSA sequencer";
        return false;
    }
    snd_seq_set_client_name(seq, "Cantivo");
    const int port = snd_seq_create_simple_port(seq, "Cantivo MIDI In",
                                                SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) {
        error = "cannot create a sequencer port";
        snd_seq_close(seq);
        return false;
    }
    snd_seq_addr_t source{};
    const char* wanted = std::getenv("CANTIVO_MIDI_IN");
    if (wanted && *wanted) {
        if (snd_seq_parse_address(seq, &source, wanted) < 0) {
            error = std::string("no MIDI input port ") + wanted;
            snd_seq_close(seq);
            return false;
        }
    } else if (!findKeyboard(seq, source)) {
        error = "no MIDI keyboard is connected";
        snd_seq_close(seq);
        return false;
    }
    if (snd_seq_connect_from(seq, port, source.client, source.port) < 0) {
        error = "cannot connect from MIDI port " + std::to_string(source.client) + ":" + std::to_string(source.port);
        snd_seq_close(seq);
        return false;
    }
    const int stopFd = eventfd(0, EFD_CLOEXEC);
    if (stopFd < 0) {
        error = "cannot create the reader's stop event";
        snd_seq_close(seq);
        return false;
    }
    // Members are set before the thread starts, since readLoop reads seq_ and stopFd_ without
    // locking.
    seq_ = seq;
    port_ = port;
    stopFd_ = stopFd;
    callback_ = std::move(callback);
    reader_ = std::thread([this] { readLoop(); });
    return true;
}

void AlsaMidiInput::readLoop()
{
    const int count = snd_seq_poll_descriptors_count(seq_, POLLIN);
    // One slot beyond the sequencer's descriptors holds the stop eventfd.
    std::vector<pollfd> fds(static_cast<std::size_t>(count) + 1);
    snd_seq_poll_descriptors(seq_, fds.data(), static_cast<unsigned>(count), POLLIN);
    fds.back() = {stopFd_, POLLIN, 0};
    for (;;) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            // Any poll error other than an interrupted call ends the thread; close still joins it.
            return;
        }
        // The stop event is checked before reading, so pending notes are dropped once close has
        // begun.
        if (fds.back().revents & POLLIN)
            return;
        snd_seq_event_t* ev = nullptr;
        // Drains every queued event; with the non-blocking handle the call fails once the queue is
        // empty.
        while (snd_seq_event_input(seq_, &ev) >= 0 && ev) {
            std::uint8_t status = 0;
            if (ev->type == SND_SEQ_EVENT_NOTEON)
                status = synth::kNoteOn;
            else if (ev->type == SND_SEQ_EVENT_NOTEOFF)
                status = synth::kNoteOff;
            if (status && callback_) {
                // The channel is kept to 4 bits and note and velocity to 7; a note-on on channel
                // 2, note 60, velocity 100 is packed from status kNoteOn | 2, 60 and 100. Other
                // event types are dropped.
                callback_(synth::packShortMessage(std::uint8_t(status | (ev->data.note.channel & 0x0F)),
                                                  ev->data.note.note & 0x7F, ev->data.note.velocity & 0x7F));
            }
        }
    }
}

void AlsaMidiInput::close()
{
    if (!seq_)
        return;
    const std::uint64_t one = 1;
    if (write(stopFd_, &one, sizeof one) < 0) {
        // The reader also ends when the sequencer closes under it; nothing else to do.
    }
    // Joined before snd_seq_close so the reader never polls or reads a closed sequencer.
    if (reader_.joinable())
        reader_.join();
    snd_seq_close(seq_);
    ::close(stopFd_);
    seq_ = nullptr;
    port_ = -1;
    stopFd_ = -1;
}

std::string AlsaMidiInput::portAddress() const
{
    if (!seq_)
        return {};
    return std::to_string(snd_seq_client_id(seq_)) + ":" + std::to_string(port_);
}

} // namespace cantivo::midiin
