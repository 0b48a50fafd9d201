#pragma once

#include "browser/wml_navigator.h"

#include <QStringList>

#include <set>
#include <vector>

// Keeps what a browser asks of the navigation pipeline.
class RecordingNavigator : public WmlNavigator {
public:
    Url documentAddress() const override { return address; }
    int documentCodePage() const override { return codePage; }
    QString documentText() const override { return text; }
    bool wasVisited(const Url& target) const override { return visited.count(target.text) != 0; }
    void navigate(const NavigationRequest& request) override { requests.push_back(request); }
    bool canGoBack() const override { return backPossible; }
    void back() override { ++backs; }
    void reload() override { ++reloads; }
    void fragmentShown(const NavigationRequest& request) override {
        address.setFragment(request.address.fragment);
        fragments.push_back(request);
    }
    bool rereadWithCharset(const QByteArray& charset) override {
        rereads.push_back(charset);
        return true;
    }
    void storePageCookie(const QString& setCookie) override { cookies << setCookie; }
    void applyPageCacheControl(const QString& control) override { cacheControls << control; }

    Url address = Url::parse(QStringLiteral("file:///decks/deck.wml"));
    int codePage = 65001;
    QString text;
    std::set<QString> visited;
    bool backPossible = true;
    std::vector<NavigationRequest> requests;
    std::vector<NavigationRequest> fragments;
    std::vector<QByteArray> rereads;
    QStringList cookies;
    QStringList cacheControls;
    int backs = 0;
    int reloads = 0;
};
