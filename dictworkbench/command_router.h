// The main window's commands, each answered by the part of the window that owns it: a part adds
// the ids it answers (one id or a range) with its rule and its action, and the frame routes the
// menus', the bars' and the keys' commands through here.
#pragma once

#include <functional>
#include <vector>

#include "dictworkbench/workbench_commands.h"

class CommandRouter {
 public:
  // The rule of a command: fills in whether it is enabled, checked and relabelled. The update
  // starts enabled.
  using Rule = std::function<void(int id, CommandUpdate& update)>;
  using Action = std::function<void(int id)>;

  // Ids `first` to `last` go to `rule` and `action`. A later addition that covers an id takes it
  // from an earlier one (a part may answer some commands only in some states: its `answers` says
  // when; none, always).
  void Add(int first, int last, Rule rule, Action action, std::function<bool(int id)> answers = {});
  void Add(int id, Rule rule, Action action, std::function<bool(int id)> answers = {}) {
    Add(id, id, std::move(rule), std::move(action), std::move(answers));
  }

  // Whether any part answers `id` now.
  bool Answers(int id) const { return Find(id) != nullptr; }
  // The command's state: its part's rule, or disabled when no part answers it.
  CommandUpdate Update(int id) const;
  // Runs the command as the menu would: false when no part answers it or its rule disables it.
  // What the action throws goes to the caller.
  bool Run(int id) const;

 private:
  struct Route {
    int first, last;
    Rule rule;
    Action action;
    std::function<bool(int)> answers;
  };
  const Route* Find(int id) const;

  std::vector<Route> routes_;
};
