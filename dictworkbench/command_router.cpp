// Routing the main window's commands to the parts that answer them.
#include "dictworkbench/command_router.h"

// Keeps the routes in the order they were added and resolves an id through Find, which Update and
// Run share, so a command's shown state and its execution follow the same route and rule.
void CommandRouter::Add(int first, int last, Rule rule, Action action, std::function<bool(int)> answers) {
  routes_.push_back(Route{first, last, std::move(rule), std::move(action), std::move(answers)});
}

const CommandRouter::Route* CommandRouter::Find(int id) const {
  // Searched from the newest back; a route whose `answers` declines leaves the id to an older one.
  for (auto route = routes_.rbegin(); route != routes_.rend(); ++route)
    if (id >= route->first && id <= route->last && (!route->answers || route->answers(id))) return &*route;
  return nullptr;
}

CommandUpdate CommandRouter::Update(int id) const {
  CommandUpdate update;
  const Route* route = Find(id);
  if (!route) {
    update.enabled = false;
    return update;
  }
  if (route->rule) route->rule(id, update);
  return update;
}

bool CommandRouter::Run(int id) const {
  const Route* route = Find(id);
  if (!route) return false;
  // The rule is asked afresh, whatever an earlier Update returned.
  CommandUpdate update;
  if (route->rule) route->rule(id, update);
  if (!update.enabled) return false;
  route->action(id);
  return true;
}
