// The resource names ever entered on this computer, kept between runs in an SQLite file.
#pragma once

#include "table/ResourceChooserDialog.h"

#include <QString>

namespace tarnel {

// One table of names. Every change is written at once, so closing or quitting has nothing
// pending. A store that cannot be opened is logged and holds no names. Another program holding
// the file makes an operation fail after a short wait, never freeze the window.
class ResourceNameStore : public ResourceNameCandidates {
public:
    // The store file in `folder`, created on first use.
    explicit ResourceNameStore(const QString& folder);
    ~ResourceNameStore() override;
    ResourceNameStore(const ResourceNameStore&) = delete;
    ResourceNameStore& operator=(const ResourceNameStore&) = delete;

    bool isOpen() const { return m_open; }
    std::optional<QStringList> names() const override;
    bool add(const QString& name) override;
    bool remove(const QString& name) override;

private:
    QString m_connection;
    bool m_open = false;
};

} // namespace tarnel
