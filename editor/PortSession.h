// Opens a map port for one editing step unless it is open already, and closes it again at
// the end of the step only when the step opened it.
#pragma once

#include "editor/MapPort.h"

class PortSession {
public:
    explicit PortSession(MapPort* p) : port(p), wasOpen(p && p->isOpen()) {
        if (port && !wasOpen)
            port->open();
    }
    ~PortSession() { end(); }
    PortSession(const PortSession&) = delete;
    PortSession& operator=(const PortSession&) = delete;

    // Closes the port early (before drawing through the window's own paint).
    void end() {
        if (port && !wasOpen && port->isOpen())
            port->close();
    }
    void resume() {
        if (port && !wasOpen)
            port->open();
    }

private:
    MapPort* port;
    bool wasOpen;
};
