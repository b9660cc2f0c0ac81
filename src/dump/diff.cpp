/*
 * Compares two register lists by name and prints the differences in aligned columns.
 * compare_registers sorts pointers to the records of both files and merges the two sorted lists in
 * one pass; print_register_changes first measures the changes, then writes a line for each.
 * Records are not copied along the way, so both RegfileContents must stay alive and unchanged for
 * as long as the changes are used.
 */
#include "diff.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "deftext/definition_writer.h"
#include "rules/register_rules.h"

namespace {

using Records = std::vector<const RegfileRegister*>;

Records by_name(const RegfileContents& contents) {
  Records records;
  records.reserve(contents.registers.size());
  for (const RegfileRegister& record : contents.registers)
    records.push_back(&record);
  // Must be stable: a repeated name keeps its file order, on which pairing by occurrence rests.
  std::stable_sort(records.begin(), records.end(),
                   [](const RegfileRegister* a, const RegfileRegister* b) {
                     return a->name < b->name;
                   });
  return records;
}

bool same_register(const RegfileRegister& a, const RegfileRegister& b) {
  return a.name == b.name && a.kind == b.kind && a.value == b.value;
}

std::string hex_of(unsigned value) {
  std::string text;
  append_assembler_hex(text, value);
  return text;
}

// Widths in characters, taken from the changes alone, so an unchanged register with a long name
// does not widen the output.
struct Columns {
  std::size_t name = 0, kind = 0, value = 0;
};

void widen(Columns& columns, const RegfileRegister* record) {
  if (!record) return;
  columns.name = std::max(columns.name, record->name.size());
  columns.kind = std::max(columns.kind, std::strlen(kind_name(record->kind)));
  columns.value = std::max(columns.value, hex_of(record->value).size());
}

void pad(std::string& line, std::size_t size) {
  if (line.size() < size) line.append(size - line.size(), ' ');
}

void append_kind_and_value(std::string& line, const RegfileRegister& record,
                           const Columns& columns) {
  // The kind is padded from where it starts, not from a fixed column, since a long name or the
  // part before the arrow may have moved it.
  std::size_t start = line.size();
  line += kind_name(record.kind);
  pad(line, start + columns.kind + 1);
  std::string value = hex_of(record.value);
  // Aligns values on the right: in a column of 5, 90H gets two spaces in front. The min keeps the
  // unsigned subtraction from wrapping.
  line.append(columns.value - std::min(columns.value, value.size()), ' ');
  line += value;
}

void append_change(std::string& line, const RegisterChange& change,
                   const Columns& columns) {
  // At least one of the two records must be set, or this dereferences null.
  const RegfileRegister& first =
      change.old_record ? *change.old_record : *change.new_record;
  line += !change.new_record ? "- " : !change.old_record ? "+ " : "~ ";
  line.append(first.name);
  pad(line, 2 + columns.name + 1);
  // A name longer than its column leaves pad nothing to add, so the separating space comes from
  // here.
  if (line.back() != ' ') line += ' ';
  append_kind_and_value(line, first, columns);
  if (change.old_record && change.new_record) {
    line += " -> ";
    append_kind_and_value(line, *change.new_record, columns);
  }
  line += '\n';
}

}  // namespace

std::vector<RegisterChange> compare_registers(const RegfileContents& old_file,
                                              const RegfileContents& new_file) {
  const Records old_records = by_name(old_file),
                new_records = by_name(new_file);
  std::vector<RegisterChange> changes;
  std::size_t o = 0, n = 0;
  while (o < old_records.size() || n < new_records.size()) {
    // A list that has run out counts as the greater one, so the rest of the other drains. Old A, C
    // against new B, C gives order -1 (A removed), 1 (B added), then 0 for C.
    int order = o == old_records.size() ? 1
                : n == new_records.size()
                    ? -1
                    : old_records[o]->name.compare(new_records[n]->name);
    if (order < 0) {
      changes.push_back({old_records[o++], nullptr});
    } else if (order > 0) {
      changes.push_back({nullptr, new_records[n++]});
    } else {
      if (!same_register(*old_records[o], *new_records[n]))
        changes.push_back({old_records[o], new_records[n]});
      ++o;
      ++n;
    }
  }
  return changes;
}

bool same_register_order(const RegfileContents& old_file,
                         const RegfileContents& new_file) {
  // With both ends given, std::equal also answers false when the lengths differ.
  return std::equal(old_file.registers.begin(), old_file.registers.end(),
                    new_file.registers.begin(), new_file.registers.end(),
                    same_register);
}

bool print_register_changes(const std::vector<RegisterChange>& changes,
                            std::FILE* out) {
  Columns columns;
  for (const RegisterChange& change : changes) {
    widen(columns, change.old_record);
    widen(columns, change.new_record);
  }
  // Caps the column only after measuring, so one very long name pushes out its own line and not
  // the others.
  columns.name = std::min(columns.name, NAME_COLUMN_MAX);
  std::string line;
  for (const RegisterChange& change : changes) {
    line.clear();
    append_change(line, change, columns);
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size())
      return false;
  }
  return true;
}
