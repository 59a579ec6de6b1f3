#pragma once

#include <QLocalSocket>
#include <QTest>
#include <string>

// What the window answers on a socket that asked it something: read until the answer's end, or
// until the window closed the connection, waiting at most so many milliseconds.
inline std::string AnswerOn(QLocalSocket& socket, int milliseconds) {
    QByteArray answer;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            if (socket.isOpen()) {
                answer += socket.readAll();
            }
            return answer.endsWith('\n') || socket.state() == QLocalSocket::UnconnectedState;
        },
        milliseconds));
    return answer.toStdString();
}
