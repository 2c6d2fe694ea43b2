/*
 * Copies an order's job fields into the form the requirement builder takes, then answers whether
 * one of the built requirements, or failing that the job type itself, leaves details to choose.
 */
#include "keepstead/work_order_details.h"

#include "keepstead/work_order.h"
#include "objects/job.h"
#include "objects/job_detail_tests.h"
#include "objects/job_item.h"
#include "objects/job_requirements.h"

job_fieldsst work_order_job_fields(const work_orderst &order) {
  job_fieldsst fields;
  fields.job_type = order.job_type;
  fields.item_type = order.item_type;
  fields.item_subtype = order.item_subtype;
  fields.mat_type = order.mat_type;
  fields.mat_index = order.mat_index;
  fields.reaction_name = order.reaction_name;
  fields.material_category = order.material_category;
  fields.item_category = order.item_category;
  fields.spec_id = order.specifier;
  return fields;
}

bool work_order_has_details(work_orderst &order) {
  // The list is built only while the cache is null, so later changes to the order's fields do not
  // show in it until the cache is dropped.
  if (!order.requirements_cache) {
    order.requirements_cache = new work_order_requirementsst();
    make_job_item_requirements(order.requirements_cache->list, work_order_job_fields(order));
  }
  for (const job_item_requirementst *r : order.requirements_cache->list)
    if (r && requirement_leaves_detail(*r)) return true;
  return job_type_offers_details(order.job_type, true);
}
