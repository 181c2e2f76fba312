/*
 * Keeps the ownership tree: a component joins its owner's list when constructed and leaves it when
 * destroyed, so deleting one deletes everything below it.
 */
#include "Controls.h"

#include <algorithm>

TComponent::TComponent(TComponent *Owner)
    : m_owner(Owner)
{
    if (m_owner)
        m_owner->m_components.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (m_owner)
        std::erase(m_owner->m_components, this);
}

TComponent *TComponent::FindComponent(const std::string &name) const
{
    // Searches direct children only; among equal names the first made wins.
    const auto found = std::find_if(m_components.begin(), m_components.end(),
                                    [&](const TComponent *c) { return c->Name == name; });
    return found == m_components.end() ? nullptr : *found;
}

void TComponent::DestroyComponents()
{
    while (!m_components.empty())
        delete m_components.back(); // its destructor takes it off the list
}
