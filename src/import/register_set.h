// The registers an import keeps, in declaration order, and the declarations
// it leaves out, each with the reason.  Every register offered passes the
// same checks as a definition line in sfrtab, so the kept ones can always be
// written; the first declaration of a name wins.
#ifndef SFRTAB_IMPORT_REGISTER_SET_H
#define SFRTAB_IMPORT_REGISTER_SET_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "messages.h"

struct ImportedRegister {
  const char* name;        // as declared, in RegisterSet::name_blocks
  SourceLocation where;
  std::uint8_t name_size;  // a definable name is shorter than a line
  std::uint8_t kind;       // KIND_SFR or KIND_SFRBIT
  std::uint8_t address;    // 80H to 0FFH
  std::uint32_t declaration;  // its number among all declarations, from 1
};

// Why a declaration in external data memory is left out.
constexpr char LEFT_OUT_EXTERNAL_DATA[] = "in external data memory";

// A declaration left out that the slip rules still look at: one of a name
// sfrtab predefines, or one in external data memory.
struct SetAside {
  std::string name;  // upper case
  std::uint8_t kind;  // KIND_SFR or KIND_SFRBIT; for a predefined name
  std::uint16_t address;  // for a predefined name, FFFFH at most
  bool external;
  SourceLocation where;
  std::uint32_t declaration;
};

struct LeftOut {
  std::string name;  // as shown_text shows it
  std::string reason;
  SourceLocation where;
};

// Lines of an assembler file that declare no register.
struct OtherLines {
  std::uint32_t file;
  std::size_t count;
};

// Memory for the name index: a large table goes into huge pages where the
// system has them, since every probe lands on another page and on small
// pages waits for a page-table walk besides the read itself.  Throws
// std::bad_alloc when there is none.
void* allocate_index_memory(std::size_t bytes);
void release_index_memory(void* memory);

template <typename T>
struct IndexAllocator {
  using value_type = T;
  IndexAllocator() = default;
  template <typename U>
  IndexAllocator(const IndexAllocator<U>&) {}
  T* allocate(std::size_t count) {
    return static_cast<T*>(allocate_index_memory(count * sizeof(T)));
  }
  void deallocate(T* memory, std::size_t) { release_index_memory(memory); }
  template <typename U>
  bool operator==(const IndexAllocator<U>&) const {
    return true;
  }
};

struct RegisterSet {
  // A deque: a million registers grow without being copied.
  std::deque<ImportedRegister> registers;
  // The kept names as declared, one after another in blocks that never move.
  std::vector<std::unique_ptr<char[]>> name_blocks;
  std::size_t name_block_used = 0;
  // Open addressing over the upper-case names, the hash beside the entry so
  // that a probe reads no name unless the hashes agree.
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t entry = 0;  // register index + 1; 0 for an empty slot
  };
  std::vector<Slot, IndexAllocator<Slot>> slots;
  std::vector<LeftOut> left_out;
  std::vector<SetAside> set_aside;
  std::vector<OtherLines> other_lines;
  std::size_t declarations = 0;  // every declaration met, kept or not
};

struct Declaration {
  std::string_view name;  // as written; folded to upper case here
  std::uint8_t kind;      // KIND_SFR or KIND_SFRBIT
  std::uint64_t address;
  SourceLocation where;
};

// Keeps the register, or leaves it out: a predefined name without a
// warning; a name or address that no definition line can carry, and a name
// declared before, with a warning, except a repeat with the same spelling,
// kind and address.
void offer_register(RegisterSet& set, Messages& messages,
                    const Declaration& declaration);

// A declaration left out on purpose: listed, not warned about.
void leave_out(RegisterSet& set, std::string_view name, std::string reason,
               SourceLocation where);

// A declaration left out with a warning, which says "'NAME' left out: ",
// the reason and, when given, "; " and the hint; the reason is listed too.
void leave_out_with_warning(RegisterSet& set, Messages& messages,
                            std::string_view name, const std::string& reason,
                            SourceLocation where, const char* hint = nullptr);

// A bit given by its SFR's address and its number there.  Left out with a
// warning when the number is not 0 to 7 or the SFR is not bit-addressable.
void offer_bit_of_sfr(RegisterSet& set, Messages& messages,
                      std::string_view name, std::uint64_t sfr_address,
                      std::uint64_t bit_number, SourceLocation where);

// The address of the SFR owner that a bit called name is given in.  Answers
// false after leaving the bit out with a warning when owner is no SFR
// declared before nor a predefined one; hint is added to that warning.
bool owner_sfr_address(RegisterSet& set, Messages& messages,
                       std::string_view name, std::string_view owner,
                       SourceLocation where, unsigned& address,
                       const char* hint = nullptr);

std::string_view register_name(const ImportedRegister& record);

// The address of the SFR called name (any case): a kept one, else a
// predefined one.  Answers false for a name that is no known SFR;
// is_register then tells whether it names some other kept register.
bool find_sfr_address(const RegisterSet& set, std::string_view name,
                      unsigned& address, bool& is_register);

// Upper case of the ASCII letters; every other byte as it is.
std::string upper_case(std::string_view text);

#endif
