/*
 * Wraps SQLite's default VFS so that a test can make writes fail at a chosen moment. Opening a
 * file builds one block of memory, with a small header that SQLite sees and the real VFS's file
 * object behind it. Each file method then steps from the header to the real object and forwards
 * the call, except that a write first checks the owner's flag. VFS-level calls go to the wrapped
 * VFS in the same way. The wrapper has to exist before the store opens its database, because the
 * VFS is chosen at open.
 */
#pragma once
// A disk that fills up on demand: an SQLite VFS that wraps the default one and, while `full`
// is set, refuses every write with SQLITE_FULL, as a real full disk does. It makes itself the
// default while it lives, so the store under test uses it without knowing; everything else
// (locks, shared memory, reads) goes to the real files.
#include <sqlite3.h>

#include <cstddef>

namespace test_support {

// SQLite keeps a pointer to vfs_, and each open file points back to this object. It therefore
// cannot be copied, and it must outlive the connections opened through it.
class FullDiskVfs {
public:
    FullDiskVfs() {
        // A null name asks for the current default. This must come before the registration below,
        // or the wrapper would find itself and forward to itself without end.
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = sqlite3_vfs{};
        // Version 2 tells SQLite that xCurrentTimeInt64 is present; the system-call entries of
        // version 3 stay null.
        vfs_.iVersion = 2;
        // SQLite allocates this many bytes for each file, so the size must cover our header with
        // its padding plus whatever the real VFS needs.
        vfs_.szOsFile = static_cast<int>(kRealOffset) + base_->szOsFile;
        vfs_.mxPathname = base_->mxPathname;
        vfs_.zName = "kite_full_disk";
        vfs_.pAppData = this;
        vfs_.xOpen = &FullDiskVfs::open;
        // The callbacks are plain function pointers and cannot capture, so each finds the real VFS
        // through pAppData. It passes base(v) and not v, because the real VFS expects its own
        // structure.
        vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int sync) { return base(v)->xDelete(base(v), name, sync); };
        vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
            return base(v)->xAccess(base(v), name, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
            return base(v)->xFullPathname(base(v), name, n, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs* v, const char* name) { return base(v)->xDlOpen(base(v), name); };
        vfs_.xDlError = [](sqlite3_vfs* v, int n, char* out) { base(v)->xDlError(base(v), n, out); };
        vfs_.xDlSym = [](sqlite3_vfs* v, void* h, const char* sym) { return base(v)->xDlSym(base(v), h, sym); };
        vfs_.xDlClose = [](sqlite3_vfs* v, void* h) { base(v)->xDlClose(base(v), h); };
        vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) { return base(v)->xRandomness(base(v), n, out); };
        vfs_.xSleep = [](sqlite3_vfs* v, int us) { return base(v)->xSleep(base(v), us); };
        vfs_.xCurrentTime = [](sqlite3_vfs* v, double* t) { return base(v)->xCurrentTime(base(v), t); };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) { return base(v)->xGetLastError(base(v), n, out); };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* t) {
            return base(v)->xCurrentTimeInt64(base(v), t);
        };
        // The 1 makes this VFS the default.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() { sqlite3_vfs_unregister(&vfs_); }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    // Read at each write, so a test can fill the disk or free it again while files are open.
    bool full = false;
    int refused_writes = 0;

private:
    // Our header, then the real VFS's file.
    struct File {
        // Must stay the first member: SQLite handles the block as a sqlite3_file, and the casts to
        // File rely on both having the same address.
        sqlite3_file base;
        FullDiskVfs* owner;
    };
    // Rounds the header up to a multiple of 16 to keep the real file object aligned: 16 bytes stay
    // 16, while 24 would become 32.
    static constexpr std::size_t kRealOffset = (sizeof(File) + 15) / 16 * 16;

    static sqlite3_vfs* base(sqlite3_vfs* v) { return static_cast<FullDiskVfs*>(v->pAppData)->base_; }
    static sqlite3_file* real(sqlite3_file* f) {
        return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kRealOffset);
    }
    static const sqlite3_io_methods* methods_of(sqlite3_file* f) { return real(f)->pMethods; }

    static int open(sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* out_flags) {
        auto* file = reinterpret_cast<File*>(f);
        file->base.pMethods = nullptr;  // SQLite closes only files whose open succeeded
        file->owner = static_cast<FullDiskVfs*>(v->pAppData);
        const int rc = base(v)->xOpen(base(v), name, real(f), flags, out_flags);
        // Our methods go in only once the real file has its own, since each of them forwards
        // through that table.
        if (rc == SQLITE_OK && real(f)->pMethods != nullptr) file->base.pMethods = &kMethods;
        return rc;
    }

    // A refused write leaves the real file untouched and is counted. Only this method looks at
    // full, so truncating and syncing still go through on a full disk.
    static int write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
        FullDiskVfs* owner = reinterpret_cast<File*>(f)->owner;
        if (owner->full) {
            ++owner->refused_writes;
            return SQLITE_FULL;
        }
        return methods_of(f)->xWrite(real(f), data, n, at);
    }

    // The entries are positional and must keep the field order of sqlite3_io_methods. The leading
    // 3 is the version, which tells SQLite that the shared-memory and fetch entries at the end
    // exist.
    static constexpr sqlite3_io_methods kMethods = {
        3,
        [](sqlite3_file* f) { return methods_of(f)->xClose(real(f)); },
        [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) { return methods_of(f)->xRead(real(f), out, n, at); },
        &FullDiskVfs::write,
        [](sqlite3_file* f, sqlite3_int64 size) { return methods_of(f)->xTruncate(real(f), size); },
        [](sqlite3_file* f, int flags) { return methods_of(f)->xSync(real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return methods_of(f)->xFileSize(real(f), size); },
        [](sqlite3_file* f, int level) { return methods_of(f)->xLock(real(f), level); },
        [](sqlite3_file* f, int level) { return methods_of(f)->xUnlock(real(f), level); },
        [](sqlite3_file* f, int* out) { return methods_of(f)->xCheckReservedLock(real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return methods_of(f)->xFileControl(real(f), op, arg); },
        [](sqlite3_file* f) { return methods_of(f)->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return methods_of(f)->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            return methods_of(f)->xShmMap(real(f), region, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return methods_of(f)->xShmLock(real(f), offset, n, flags);
        },
        [](sqlite3_file* f) { methods_of(f)->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int del) { return methods_of(f)->xShmUnmap(real(f), del); },
        [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return methods_of(f)->xFetch(real(f), at, n, out); },
        [](sqlite3_file* f, sqlite3_int64 at, void* p) { return methods_of(f)->xUnfetch(real(f), at, p); },
    };

    sqlite3_vfs vfs_{};
    sqlite3_vfs* base_ = nullptr;
};

}  // namespace test_support
