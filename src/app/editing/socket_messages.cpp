#include "app/editing/socket_messages.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <charconv>
#include <cstring>

namespace {

template <typename Number>
std::optional<Number> Decimal(std::string_view digits) {
    Number value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || digits.front() == '-' || error != std::errc() ||
        end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string HexBytes(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex().toStdString();
}

std::optional<std::string> FromHexBytes(std::string_view digits) {
    if (digits.size() % 2 != 0 ||
        digits.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
        return std::nullopt;
    }
    return QByteArray::fromHex(QByteArray(digits.data(), static_cast<qsizetype>(digits.size())))
        .toStdString();
}

std::optional<int32_t> DecimalNumber(std::string_view digits) {
    return Decimal<int32_t>(digits);
}

std::optional<int64_t> LongDecimalNumber(std::string_view digits) {
    return Decimal<int64_t>(digits);
}

std::vector<std::string_view> MessageLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) {
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::optional<std::string_view> FieldValue(std::string_view line, std::string_view word) {
    if (line.size() <= word.size() || !line.starts_with(word) || line[word.size()] != ' ') {
        return std::nullopt;
    }
    return line.substr(word.size() + 1);
}

QString SocketNameFor(const std::string& folder, std::string_view kind, const std::string& file) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(file), QCryptographicHash::Sha256);
    return QString::fromStdString(folder) + "/" +
           QString::fromLatin1(kind.data(), static_cast<qsizetype>(kind.size())) + "-" +
           QString::fromLatin1(digest.toHex().left(32));
}

std::optional<std::string> AskSocket(const QString& name, std::string_view message, int wait_ms) {
    // Plain POSIX, before any application object: a sender that hands a line over starts nothing
    // of Qt's but what its libraries load.
    const std::string path = QFile::encodeName(name).toStdString();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return std::nullopt;
    }
    const struct Closing {
        int socket;
        ~Closing() { ::close(socket); }
    } closing{socket};
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return std::nullopt;  // no one listens: a file left by a listener that ended
    }
    for (std::size_t sent = 0; sent < message.size();) {
        const ssize_t wrote =
            ::send(socket, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) {
            return std::nullopt;
        }
        sent += static_cast<std::size_t>(wrote);
    }
    std::string answer;
    char bytes[256];
    while (answer.find('\n') == std::string::npos && answer.size() < 1024) {
        pollfd waiting{socket, POLLIN, 0};
        if (::poll(&waiting, 1, wait_ms) <= 0) {
            return std::nullopt;
        }
        const ssize_t got = ::recv(socket, bytes, sizeof bytes, 0);
        if (got <= 0) {
            break;
        }
        answer.append(bytes, static_cast<std::size_t>(got));
    }
    if (!answer.ends_with('\n')) {
        return std::nullopt;
    }
    answer.pop_back();
    return answer;
}
