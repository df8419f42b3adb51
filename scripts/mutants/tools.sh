# Mutants of the tools (tools/check, tools/survey, tools/files): sourced by
# scripts/mutate.sh, which defines m and eq.

# ---- Tools: trovelyn-check (tools/check). Each tools mutant rebuilds and runs
# only the tools' own programs and tests (see testsOf below).
m chk-main-bare-name check tools/check/main.cpp \
  '  if (name.find_first_of("/\\") != std::string::npos) return name;' '  return name;' \
  'a bare file name is looked up in the Windows folder and reads as defaults'
m chk-main-two-files-status check tools/check/main.cpp \
  $'    std::fputs(kUsage, stdout);\n    return kExitUnreadable;\n  }\n  const std::string argument' \
  $'    std::fputs(kUsage, stdout);\n    return kExitClean;\n  }\n  const std::string argument' \
  'two files on the command line exit 0'
m chk-main-help-status check tools/check/main.cpp \
  $'    std::fputs(kUsage, stdout);\n    return kExitClean;\n  }\n  if (argument == "--version")' \
  $'    std::fputs(kUsage, stdout);\n    return kExitWarnings;\n  }\n  if (argument == "--version")' \
  '--help exits 1 as after warnings'
m chk-bytes-device check tools/check/file_bytes.cpp \
  $'  if (std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status))\n    return {false, "it is a device, not a settings file", {}, false};\n' '' \
  'a device is refused without saying it is a device'
m chk-bytes-size-limit check tools/check/file_bytes.cpp \
  '  if (std::filesystem::file_size(path, error) > kMostFileBytes && !error)' \
  '  if (std::filesystem::file_size(path, error) >= kMostFileBytes && !error)' \
  'a file of exactly 1 MiB is refused as too large'
m chk-bytes-pipe-limit check tools/check/file_bytes.cpp \
  '    if (result.bytes.size() > kMostFileBytes) {' '    if (result.bytes.size() > 2 * kMostFileBytes) {' \
  'a pipe of 2 MiB is read and checked'
m chk-bytes-fifo-wait check tools/check/file_bytes.cpp \
  '    if (ready == 0) {' '    if (ready == 0 && false) {' \
  'a FIFO that nobody writes to is waited on for ever'
m chk-bytes-lone-cr-line check tools/check/file_bytes.cpp \
  "    if (bytes[k] == '\\n') ++line;" '' \
  'the lone CR warning names line 1 wherever the CR is'
m chk-bytes-utf16-mark check tools/check/file_bytes.cpp \
  '      bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0;' \
  '      bytes.compare(0, 2, "\xFE\xFF") == 0;' \
  'a little-endian UTF-16 file with its mark is warned about as one without'
m chk-label-numpad check tools/check/key_labels.cpp \
  '  if (code >= 0x60 && code <= 0x69) return "Numpad " + std::to_string(code - 0x60);' \
  '  if (code >= 0x60 && code <= 0x69) return "Numpad " + std::to_string(code - 0x5F);' \
  'keypad digits labelled one too high'
m chk-label-f16 check tools/check/key_labels.cpp \
  '  if (code >= 0x70 && code <= 0x7F)' '  if (code >= 0x70 && code < 0x7F)' \
  'F16 has no label'
m chk-label-backspace check tools/check/key_labels.cpp \
  '    {0x08, "Backspace"},' '    {0x08, "Back"},' \
  'Backspace shown by another name than the key says'
m chk-near-fold check tools/check/nearest.cpp \
  '(folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1)' '(folded(a[i - 1]) == b[j - 1] ? 0 : 1)' \
  'a misspelling in lower case (opne=, [control]) gets no "did you mean"'
m chk-near-three check tools/check/nearest.cpp \
  'constexpr std::size_t kMostSuggestions = 3;' 'constexpr std::size_t kMostSuggestions = 2;' \
  'only two of three equally near names suggested'
m chk-near-reset check tools/check/nearest.cpp \
  $'      best = distance;\n      nearest.clear();' $'      best = distance;' \
  'farther names stay among the suggestions once a nearer one is found'
m chk-near-cutoff check tools/check/nearest.cpp \
  '    if (*std::min_element(row.begin(), row.end()) > limit) return limit + 1;' \
  '    if (*std::min_element(row.begin(), row.end()) >= limit) return limit + 1;' \
  'names as near as the nearest one are cut off: VK_F17 gets only VK_F1'
m chk-near-or check tools/check/nearest.cpp \
  '    if (k > 0) text += k + 1 == names.size() ? " or " : ", ";' '    if (k > 0) text += ", ";' \
  'suggestions listed without "or" before the last'
m chk-report-slash-hint check tools/check/report.cpp \
  "    if (!key.empty() && (key[0] == '#' || key[0] == '/'))" "    if (!key.empty() && key[0] == '#')" \
  'a // UP= line loses the hint that only ; starts a comment'
m chk-report-switch-two check tools/check/report.cpp \
  '  if (inFile && value != 1 && text != "0")' '  if (inFile && value == 0 && text != "0")' \
  'WRITE_COORDS=2 is no longer warned about'
m chk-report-repeat-case check tools/check/report.cpp \
  '    if (!seen.insert(folded(key)).second) {' '    if (!seen.insert(key).second) {' \
  'open= after OPEN= is not reported as read never'
m chk-report-exit check tools/check/report.cpp \
  '  return w.warnings == 0 ? kExitClean : kExitWarnings;' '  return kExitClean;' \
  'exit 0 after warnings'
m chk-report-pipe-copy check tools/check/report.cpp \
  '  const int status = checkBytes(path, copy.empty() ? path : copy, file.bytes, out);' \
  '  const int status = checkBytes(path, path, file.bytes, out);' \
  'a pipe is judged as clean defaults'
m chk-report-colour-rest check tools/check/report.cpp \
  '  if (length < number.size())' '  if (length + 1 < number.size())' \
  'a colour with one stray character after its number is not warned about'
m chk-parts-shown-del check tools/check/report_parts.cpp \
  '    if (byte >= 0x20 && byte < 0x7F) {' '    if (byte >= 0x20 && byte <= 0x7F) {' \
  'a DEL byte is printed raw instead of as \x7F'
m chk-parts-trim-tab check tools/check/report_parts.cpp \
  '  const std::size_t begin = text.find_first_not_of(" \t");' \
  '  const std::size_t begin = text.find_first_not_of(" ");' \
  'a tab before a colour number reads as no number'
m chk-parts-key-equals check tools/check/report_parts.cpp \
  '  return (key.empty() ? "(no name)" : shown(key)) + "=";' \
  '  return key.empty() ? "(no name)" : shown(key);' \
  'keys shown without their ='
m chk-bind-label-fold check tools/check/bindings_report.cpp \
  '    if (sameName(keyLabel(kKeyNames[k].code), label)) return kKeyNames[k].name;' \
  '    if (keyLabel(kKeyNames[k].code) == label) return kKeyNames[k].name;' \
  'BACK=backspace loses its reason and is told "did you mean VK_SPACE?"'
m chk-bind-vk-prefix check tools/check/bindings_report.cpp \
  '  } else if (!exactKeyName("VK_" + name).empty()) {' '  } else if (!exactKeyName(name).empty()) {' \
  'OPEN=F6 is not told that key names start with VK_'
m chk-bind-back-other check tools/check/bindings_report.cpp \
  '      if (boundCode(other) == 0) return "Only the open key leaves a menu.";' \
  '      if (boundCode(other) != 0) return "Only the open key leaves a menu.";' \
  'a missing back key says the other one does not work either'
m chk-bind-winner check tools/check/bindings_report.cpp \
  '      if (winner == kBindingCount || menuPriority(s) < menuPriority(winner)) winner = s;' \
  '      if (winner == kBindingCount || menuPriority(s) > menuPriority(winner)) winner = s;' \
  'two actions on one key: the wrong one said to win'
m chk-bind-default check tools/check/bindings_report.cpp \
  '    if (!listed(keys, binding.key)) entry += " (default)";' '' \
  'a binding not in the file is not marked (default)'

# ---- Tools: trovelyn-survey (tools/survey).
m sur-stem-blank survey tools/survey/item_data.cpp \
  "    c = c == ' ' ? '_' :" "    c = c == '\\t' ? '_' :" \
  '--category "Epsilon Vehicles" (a title with a blank) is unknown'
m sur-data-header survey tools/survey/item_data.cpp \
  '      if (line == kHeader) continue;' '      if (line.rfind("name,", 0) == 0) continue;' \
  'a CSV file with the wrong header is read'
m sur-data-no-rows survey tools/survey/item_data.cpp \
  $'  if (file.rows.empty()) {\n    error = file.path.filename().string() + ": no rows";\n    return false;\n  }' '' \
  'a CSV file of only its header is taken'
m sur-data-heading-column survey tools/survey/item_data.cpp \
  '"," + row.text[3] +' '"," + row.text[2] +' \
  'each written row carries z where its heading goes'
m sur-log-blank-spaces survey tools/survey/log_lines.cpp \
  '    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;' \
  '    if (line.empty()) continue;' \
  'a log line of only spaces or tabs is called malformed instead of skipped'
m sur-log-crlf survey tools/survey/log_lines.cpp \
  "    if (!line.empty() && line.back() == '\\r') line.remove_suffix(1);" '' \
  'CR LF log lines (as the plugin writes them) are malformed'
m sur-log-value-names survey tools/survey/log_lines.cpp \
  'const char* const kValueNames[4] = {"x", "y", "z", "the heading"};' \
  'const char* const kValueNames[4] = {"x", "z", "y", "the heading"};' \
  'a malformed y is called z'
m sur-log-trailing survey tools/survey/log_lines.cpp \
  '  if (at != line.size()) return "text after the heading";' '' \
  'text after the heading is taken'
m sur-num-exponent-sign survey tools/survey/number_text.cpp \
  "    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;" \
  "    if (at < text.size() && text[at] == '+') ++at;" \
  'a negative exponent (2.5e-007) is not a number'
m sur-num-plus survey tools/survey/number_text.cpp \
  "  std::size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;" \
  "  std::size_t at = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;" \
  'a number with a plus sign, which the log never writes, is taken'
eq sur-num-plus 'from_chars refuses a leading plus by itself, so "+1" stays no number; the grammar check only keeps out what from_chars would take ("inf", "5.")'
m sur-num-fraction survey tools/survey/number_text.cpp \
  $'    end = skipDigits(text, at);\n    if (end == at) return false;\n  }\n  if (end < text.size() && (text[end] == \'e\'' \
  $'    end = skipDigits(text, at);\n  }\n  if (end < text.size() && (text[end] == \'e\'' \
  'a number ending in a point ("5.") is taken'
m sur-numbers-last survey tools/survey/survey.cpp \
  '    if (n < 1 || n > file->rows.size())' '    if (n < 1 || n >= file->rows.size())' \
  'the last item of a category cannot be named by its number'
m sur-claim-adjacent survey tools/survey/survey.cpp \
  '    for (std::size_t j = 0; j < k; ++j)' '    for (std::size_t j = 0; j + 1 < k; ++j)' \
  'two lines in a row for one item are both taken'
m sur-heading-360 survey tools/survey/survey.cpp \
  '    if (!(heading >= 0.0f && heading < 360.0f))' '    if (!(heading >= 0.0f && heading <= 360.0f))' \
  'a heading of 360 is taken'
m sur-own-position survey tools/survey/survey.cpp \
  '        if (&other != targets[k].row && samePosition(other, *targets[k].row))' \
  '        if (samePosition(other, *targets[k].row))' \
  'an item surveyed again where it stands is refused as equal to itself'
m sur-nothing-changed survey tools/survey/survey.cpp \
  '  err << "trovelyn-survey: " << why << (changed ? "\n" : "; nothing changed\n");' \
  '  err << "trovelyn-survey: " << why << "; nothing changed\n";' \
  'says "nothing changed" after files did change'
m sur-report-heading survey tools/survey/survey.cpp \
  '<< ", heading " << row.text[3]' '<< ", " << row.text[3]' \
  'what was imported is printed without saying which number is the heading'
m sur-main-args survey tools/survey/main.cpp \
  'std::vector<std::string>(argv + 1, argv + argc)' 'std::vector<std::string>(argv, argv + argc)' \
  'the program name read as the command'

# ---- Tools: kept files replaced whole (tools/files).
m fil-no-fsync files tools/files/replace_file.cpp \
  '  if (calls.fsync(temp.fd) != 0) {' '  if (false) {' \
  'new bytes renamed into place before they are on the disk'
m fil-mode files tools/files/replace_file.cpp \
  '(void)::fchmod(fd, old.st_mode & 07777);' '(void)::fchmod(fd, 0644);' \
  'a replaced file of 0600 becomes readable by everyone'
m fil-discard files tools/files/replace_file.cpp \
  '  if (!temp.path.empty()) ::unlink(temp.path.c_str());' '' \
  'a failed write leaves its temporary file'
m fil-new-file-left files tools/files/replace_files.cpp \
  '  if (file.old.empty() ? ::unlink(target.c_str()) == 0 : renameOver(file.old, target, why)) {' \
  '  if (file.old.empty() || renameOver(file.old, target, why)) {' \
  'a file that was new stays when a later rename fails, and nothing is said'
m fil-no-lock files tools/files/replace_files.cpp \
  '    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) return lock;' '    return lock;' \
  'two imports at once: one update lost'
m fil-no-put-back files tools/files/replace_files.cpp \
  '      if (!putBack(pending[j], error))' '      if (j > k && !putBack(pending[j], error))' \
  'a failed second rename leaves the first file replaced and says nothing changed'
m fil-old-name files tools/files/replace_files.cpp \
  '  old.replace_extension(".old");' '  old.replace_extension(".tmp");' \
  'the old bytes are linked at the new file'"'"'s own name: every import refused'
m fil-old-left files tools/files/replace_files.cpp \
  '    if (!file.old.empty()) ::unlink(file.old.c_str());' '' \
  'every import leaves a .old link to the old bytes'
m fil-mixed-named files tools/files/replace_files.cpp \
  '    error += "; these files now hold new bytes: ";' '    error += "; ";' \
  'files that could not be put back are listed without saying they changed'

