/*
 * Judges from raw bytes whether a log can continue the database beside it. The database's own
 * stamp comes from its header; the log is walked frame by frame, checking salts and running
 * checksums, and gives up page-1 stamps only from frames that a commit closes. Store ids are
 * compared first, because commit numbers mean nothing between two stores. Then the log's range of
 * commit numbers must overlap the database's number or follow on directly from it.
 */
#include "engine/prefs/store_stamps.h"

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

namespace engine {
namespace fs = std::filesystem;
namespace {

// The SQLite file formats' offsets (sqlite.org/fileformat.html).
constexpr std::size_t kDatabaseHeaderBytes = 100;
constexpr std::size_t kUserVersionOffset = 60;
constexpr std::size_t kApplicationIdOffset = 68;
constexpr std::size_t kWalHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr uint32_t kWalMagicLittleEndian = 0x377f0682;
constexpr uint32_t kWalMagicBigEndian = 0x377f0683;
// The array's closing zero is part of the signature: sizeof makes the comparison cover 16 bytes,
// not 15.
constexpr char kSqliteMagic[] = "SQLite format 3";

uint32_t BigEndian(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

uint32_t LittleEndian(const unsigned char* bytes) {
    return (uint32_t{bytes[3]} << 24) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[1]} << 8) | bytes[0];
}

// `page` must hold at least 72 bytes, up to the end of the application id; a 100-byte header or a
// whole page will do.
StoreStamp StampOfPageOne(const unsigned char* page) {
    return {BigEndian(page + kApplicationIdOffset), BigEndian(page + kUserVersionOffset)};
}

// SQLite's running checksum over `size` bytes (a multiple of 8), continuing from `sums`.
void Checksum(const unsigned char* bytes, std::size_t size, bool bigEndian, std::array<uint32_t, 2>& sums) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const uint32_t a = bigEndian ? BigEndian(bytes + i) : LittleEndian(bytes + i);
        const uint32_t b = bigEndian ? BigEndian(bytes + i + 4) : LittleEndian(bytes + i + 4);
        // The second sum takes in the first one already updated, so the order matters. From {0, 0}
        // the words 1, 2 give {1, 3}, then 3, 4 give {7, 14}. Overflow wraps, as the format
        // expects.
        sums[0] += a + sums[1];
        sums[1] += b + sums[0];
    }
}

// A file that cannot be opened comes back empty, which ReadWalStamps takes for a log without
// commits.
std::vector<unsigned char> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The page-1 stamps of the commits SQLite would replay, in order; `commits` counts those commits.
struct WalStamps {
    // Not always the size of `stamps`: a commit adds one stamp for each copy of page 1 among its
    // frames, possibly none.
    int commits = 0;
    std::vector<StoreStamp> stamps;
};

WalStamps ReadWalStamps(const fs::path& wal) {
    const std::vector<unsigned char> bytes = ReadAll(wal);
    WalStamps found;
    if (bytes.size() < kWalHeaderBytes) return found;
    const uint32_t magic = BigEndian(bytes.data());
    const uint32_t pageSize = BigEndian(bytes.data() + 8);
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 4100 & 4099
    // is 4096 and is refused.
    if ((magic != kWalMagicLittleEndian && magic != kWalMagicBigEndian) || pageSize < 512 || pageSize > 65536 ||
        (pageSize & (pageSize - 1)) != 0) {
        return found;
    }
    const bool bigEndian = magic == kWalMagicBigEndian;
    std::array<uint32_t, 2> sums{0, 0};
    // `sums` is not reset after the header: the first frame's checksum continues from it, and each
    // later frame's from the frame before.
    Checksum(bytes.data(), 24, bigEndian, sums);
    if (sums[0] != BigEndian(bytes.data() + 24) || sums[1] != BigEndian(bytes.data() + 28)) return found;

    std::vector<StoreStamp> uncommitted;
    // A frame cut short by the end of the file is not read. With 4096-byte pages, frames start at
    // 32, 4152, 8272 and so on.
    for (std::size_t at = kWalHeaderBytes; at + kFrameHeaderBytes + pageSize <= bytes.size();
         at += kFrameHeaderBytes + pageSize) {
        const unsigned char* frame = bytes.data() + at;
        // A frame of an earlier round of the file has other salts: the log ends before it.
        if (std::memcmp(frame + 8, bytes.data() + 16, 8) != 0) break;
        // Only the page number and commit field of the frame header are summed; the salts and the
        // stored sums are skipped.
        Checksum(frame, 8, bigEndian, sums);
        Checksum(frame + kFrameHeaderBytes, pageSize, bigEndian, sums);
        if (sums[0] != BigEndian(frame + 16) || sums[1] != BigEndian(frame + 20)) break;
        // Held back until a commit frame arrives; stamps of a transaction that never got one are
        // dropped on return.
        if (BigEndian(frame) == 1) uncommitted.push_back(StampOfPageOne(frame + kFrameHeaderBytes));
        if (BigEndian(frame + 4) != 0) {  // the commit's last frame
            ++found.commits;
            found.stamps.insert(found.stamps.end(), uncommitted.begin(), uncommitted.end());
            uncommitted.clear();
        }
    }
    return found;
}

}  // namespace

std::optional<StoreStamp> ReadDatabaseStamp(const fs::path& database) {
    std::array<char, kDatabaseHeaderBytes> header{};
    std::ifstream in(database, std::ios::binary);
    // A file shorter than the 100-byte header fails the read and has no stamp.
    if (!in.read(header.data(), header.size()) || std::memcmp(header.data(), kSqliteMagic, sizeof kSqliteMagic) != 0) {
        return std::nullopt;
    }
    return StampOfPageOne(reinterpret_cast<const unsigned char*>(header.data()));
}

std::string WhyWalIsForeign(const fs::path& database, const fs::path& wal) {
    const std::optional<StoreStamp> own = ReadDatabaseStamp(database);
    if (!own || own->storeId == 0) return "";
    const WalStamps log = ReadWalStamps(wal);
    if (log.commits == 0) return "";
    constexpr std::string_view NoStore = "the -wal file is no store's: its commits carry no store id";
    if (log.stamps.empty()) return std::string(NoStore);
    for (const StoreStamp& stamp : log.stamps) {
        if (stamp.storeId == 0) return std::string(NoStore);
        if (stamp.storeId != own->storeId) {
            return fmt::format(
                "the -wal file is another store's: its commits are of store {:08x}, the database of store {:08x}",
                stamp.storeId, own->storeId);
        }
    }
    // Both calls need a stamp to exist, which the empty check above ensures.
    const uint32_t first = log.stamps.front().commit;
    const uint32_t last = log.stamps.back().commit;
    // The database holds every commit before the log's first, and may hold some of the log's own.
    if (own->commit > last) {
        return fmt::format("the -wal file is older than the database: its commits end at {}, the database holds {}",
                           last, own->commit);
    }
    // With log commits 5 to 8, a database at 4 joins on exactly and 5 to 8 overlap; 3 leaves
    // commit 4 in neither file, and 9 was refused above.
    if (own->commit + 1 < first) {
        return fmt::format(
            "the -wal file is newer than the database: its commits begin at {}, the database holds only {}", first,
            own->commit);
    }
    return "";
}

}  // namespace engine
