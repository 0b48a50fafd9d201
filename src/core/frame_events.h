#pragma once

#include <QCoreApplication>
#include <QEvent>

// The internal messages between the subsystems and their receivers (the session for loading,
// the main frame for its child windows). Posted through the receiver's thread queue, or sent
// where the sender needs the effect at once; workers only ever post.
enum class FrameEventKind : int {
    ViewNotify = 1,
    StartLoad = 2,
    LayoutClient = 3,
    DocumentLoaded = 4,
    ResourceLoaded = 5,
    ParseFinished = 6,
    TransferProgress = 11,
    TransferFailed = 12,
    TransferDone = 13,
    HttpDataReady = 15,
    HttpFailed = 16,
    HttpClosed = 17,
};

// ViewNotify codes.
inline constexpr int kViewClosed = 2;
inline constexpr int kViewLayoutChanged = 3;
inline constexpr int kViewShowSourceLine = 515;

class FrameEvent : public QEvent {
public:
    // The numbers keep their offsets from the first user event.
    static constexpr int kFirstType = QEvent::User + 1024;

    FrameEvent(FrameEventKind kind, qint64 first = 0, qint64 second = 0, void* subject = nullptr)
        : QEvent(typeOf(kind)), kind_(kind), first_(first), second_(second), subject_(subject) {}

    static QEvent::Type typeOf(FrameEventKind kind) {
        return static_cast<QEvent::Type>(kFirstType + static_cast<int>(kind));
    }
    // The frame event an event is, if it is one.
    static const FrameEvent* from(const QEvent* event) {
        const int type = event->type();
        if (type <= kFirstType || type > kFirstType + static_cast<int>(FrameEventKind::HttpClosed))
            return nullptr;
        return static_cast<const FrameEvent*>(event);
    }

    FrameEventKind kind() const { return kind_; }
    qint64 first() const { return first_; }
    qint64 second() const { return second_; }
    // The document or record the event is about, owned by the receiver's side.
    void* subject() const { return subject_; }

private:
    FrameEventKind kind_;
    qint64 first_;
    qint64 second_;
    void* subject_;
};

inline void postFrameEvent(QObject* receiver, FrameEventKind kind, qint64 first = 0,
                           qint64 second = 0, void* subject = nullptr) {
    QCoreApplication::postEvent(receiver, new FrameEvent(kind, first, second, subject));
}

inline void sendFrameEvent(QObject* receiver, FrameEventKind kind, qint64 first = 0,
                           qint64 second = 0, void* subject = nullptr) {
    FrameEvent event(kind, first, second, subject);
    QCoreApplication::sendEvent(receiver, &event);
}
